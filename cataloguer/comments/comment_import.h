#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "cataloguer/comments/import_settings.h"
#include "cataloguer/state/cataloguer.h"

namespace voltary {

// One comment line of the text file as the import sorts it (70 bytes): the file name in the
// padded 8.3 form, the subdirectory and the volume (all characters 255 when their columns
// are not used), upper-cased, and the comment as typed.
struct ImportEntry {
    LpText<12> fileName;
    LpText<13> subdirectory;
    LpText<11> volume;
    LpText<30> comment;
};
inline constexpr std::size_t kImportEntrySize = 70;
using ImportEntryBytes = std::array<std::uint8_t, kImportEntrySize>;

ImportEntryBytes EncodeImportEntry(const ImportEntry& entry);
ImportEntry DecodeImportEntry(const ImportEntryBytes& bytes);

// The entry of one line, or nothing for a line with a tab, no name or no comment.
std::optional<ImportEntry> ParseImportLine(std::string_view line, const ImportSettings& settings);

// Choice 3 of the F1 menu: the settings screen, the import into the records whose comment is
// empty, then the comment editor on the records that received one.
void ImportComments(Cataloguer& cataloguer);

}  // namespace voltary
