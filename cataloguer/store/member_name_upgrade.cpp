#include "cataloguer/store/member_name_upgrade.h"

#include <algorithm>
#include <span>
#include <string>

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "common/catalog_file.h"
#include "common/external_sort.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// The kinds whose readers take the name from a stored path and now upper-case it.
bool FromPathName(const CatalogRecord& record) {
    return record.IsMember() &&
           (record.attr == kKindZip || record.attr == kKindLzh || record.attr == kKindLzs);
}

bool NeedsUpperCase(const CatalogRecord& record) {
    const std::string_view name = record.fileName.view();
    return FromPathName(record) &&
           std::any_of(name.begin(), name.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
}

// One pass over the catalog; false when nothing needs changing or it cannot be read.
bool CatalogNeedsUpgrade(CatalogTables& tables) {
    CatalogAccess& access = tables.catalog;
    if (tables.fileCount <= 0 || !CatalogBuffersGet(access, false, kCatalogReserve)) return false;
    bool found = false;
    if (CatalogOpenInput(access) == dos::kOk) {
        for (std::int32_t n = 0; n < tables.fileCount && !found; ++n)
            found = CatalogReadNext(access) && NeedsUpperCase(access.current);
        access.input.Close();
    }
    CatalogBuffersFree(access, false);
    return found;
}

using RecordBytes = std::span<const std::uint8_t, kCatalogRecordSize>;

bool CatalogKeyBefore(const void*, const std::uint8_t* a, const std::uint8_t* b) {
    return CompareCatalogKey(DecodeCatalogRecord(RecordBytes(a, kCatalogRecordSize)),
                             DecodeCatalogRecord(RecordBytes(b, kCatalogRecordSize))) < 0;
}

// The catalog, names upper-cased, sorted into ".NEW"; false when any step failed.
bool WriteUpgradedCatalog(const dos::Services& services, CatalogTables& tables) {
    CatalogAccess& access = tables.catalog;
    // The sort keeps room for its pages, as the sorted reports do.
    if (!CatalogBuffersGet(access, false, kSortedReportReserve)) return false;
    bool read = CatalogOpenInput(access) == dos::kOk;
    bool inputDone = false, written = false;
    CatalogRecordBytes item{};
    ExternalSort sort(services.dos, services.memory);
    const auto endInput = [&] {
        access.input.Close();
        CatalogBuffersFree(access, false);
        inputDone = true;
    };
    const auto input = [&] {
        for (std::int32_t n = 0; read && n < tables.fileCount; ++n) {
            read = CatalogReadNext(access);
            CatalogRecord& record = access.current;
            if (FromPathName(record)) {
                std::string name = record.fileName.str();
                UpperCase(name);
                record.fileName.assign(name);
            }
            EncodeCatalogRecord(record, item);
            sort.SortFeed(item.data());
        }
        endInput();
    };
    const auto output = [&] {
        if (!read || CatalogOpenOutput(access) != dos::kOk) return;
        if (!CatalogBuffersGet(access, true, kCatalogReserve)) return;
        for (std::int32_t n = 0; n < tables.fileCount; ++n) {
            sort.SortTake(item.data());
            CatalogAppend(access, DecodeCatalogRecord(item));
        }
        CatalogFlush(access);
        CatalogBuffersFree(access, true);
        written = !access.updateFailed;
    };
    const std::int16_t code = read ? sort.SortRun(static_cast<std::int16_t>(kCatalogRecordSize),
                                                  input, CatalogKeyBefore, nullptr, output)
                                   : kSortReadFailed;
    if (!inputDone) endInput();
    // A ".NEW" whose close fails may not be whole.
    const bool closed = access.output.Close() == dos::kOk;
    return code == kSortOk && written && closed;
}

}  // namespace

void UpgradeMemberNames(Console& console, CatalogTables& tables) {
    if (!CatalogNeedsUpgrade(tables)) return;
    ClearWorkWindow(console);
    WriteIn(console, 33, 10, console.config.colourMessage, "PLEASE STANDBY");
    // A short write has its own words here: the summary file is not part of this pass.
    CatalogAccess& access = tables.catalog;
    auto updateFailed = std::move(access.onUpdateFailed);
    access.onUpdateFailed = nullptr;
    // The replace is atomic: when it fails, the catalog is the old one.
    const bool written =
        WriteUpgradedCatalog(console.services, tables) &&
        console.services.dos.ReplaceFile(tables.newPath, tables.catalogPath) == dos::kOk;
    access.onUpdateFailed = std::move(updateFailed);
    if (!written) {
        console.services.dos.Delete(tables.newPath);
        ShowCentredNotice(
            console, "Member Names Not Upper-Cased (Disk May Be Full)... Catalog Left Unchanged.",
            3000);
        return;
    }
    ShowCentredNotice(console, "Archive Member Names In This Catalog Are Now Upper Case.", 2000);
}

}  // namespace voltary
