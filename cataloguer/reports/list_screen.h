#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cataloguer/state/cataloguer.h"
#include "common/catalog_record.h"
#include "common/text_forms.h"

namespace voltary {

// The text of list entry n (1-based), 78 characters.
using ListRowText = std::function<std::string(int entry)>;
// A plain key that the list does not handle itself; true when it changed what the rows show,
// so that the page is drawn again.
using ListExtraKey = std::function<bool(std::uint8_t ch)>;

// The scroll bar and the page and count boxes on the frame, the work window cleared.
void OpenListFrame(Console& console, int count);
// The frame's left edge and bottom line as they were.
void CloseListFrame(Console& console);
// Pages through `count` rows (screen rows 7-21) until Esc; the caller has drawn the heading
// and help lines.
void BrowseList(Cataloguer& cataloguer, int count, const ListRowText& rowText,
                const ListExtraKey& extraKey = {});

// The column heading of a display mode.
std::string_view FileListHeadingText(int mode);

// One row of the file list in display mode 0 (normal), 1 (subdirectories) or 2 (comments).
std::string FileRow(const CatalogRecord& record, int mode);
// The same written at `at`, which has room for kFileRowLongest characters; returns its end.
inline constexpr std::size_t kFileRowLongest = 48 + 4 * (kLongestForm + 2) + 30;
char* PutFileRow(char* at, const CatalogRecord& record, int mode);

// The record at a 0-based position of the catalog file opened by CatalogOpenInput.
void ReadCatalogRecordAt(CatalogTables& tables, std::int16_t recordNumber, CatalogRecord& record);

void NoFilesFound(Console& console);

// Appends a record number to the record index table.
void AddToIndex(CatalogTables& tables, std::int16_t recordNumber);

// Shows the first indexCount entries of the record index table; the catalog file is open
// for reading when there are any, and is closed on the way out.
void ListScreen(Cataloguer& cataloguer);

}  // namespace voltary
