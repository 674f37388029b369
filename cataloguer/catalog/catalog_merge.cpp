#include "cataloguer/catalog/catalog_merge.h"

#include "cataloguer/catalog/catalog_steps.h"
#include "cataloguer/comments/comment_editor.h"
#include "cataloguer/reports/list_screen.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/list_pieces.h"
#include "cataloguer/ui/runtime_error.h"
#include "common/catalog_file.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// The state of one pass that writes a new catalog.
struct MergeState {
    std::int32_t written = 0;
    bool capacityStop = false;
};

void LineWithStatus(Console& console, const CatalogRecord& record, const char* status) {
    CatalogLineShow(console, record);
    console.services.screen.WriteLn(status);
}

// Whether one more record may be written; at maxFiles the merge stops with its message.
bool RoomForOneMore(Console& console, MergeState& state) {
    if (state.written < console.config.maxFiles) return true;
    state.capacityStop = true;
    console.services.screen.ClrScr();
    WriteIn(console, 18, 9, console.config.colourMessage + 16,
            "Not Enough Room To Add New Files To Catalog.");
    WriteIn(console, 20, 11, console.config.colourMessage,
            "Catalog File From Last Pass Left Intact.");
    Beep(console, 600, 300);
    Pause(console, 3000);
    return false;
}

// Writes the record of scan entry n, carrying the old comment when there is one, and
// notes its number for the comment editor.
void CatalogRecordFromEntry(Cataloguer& cataloguer, const DiskScan& scan, int n,
                            const LpText<30>& carried, MergeState& state, const char* status) {
    CatalogRecord record = CatalogRecordOf(scan, n);
    if (carried.length > 0) record.comment = carried;
    if (n > scan.last) return;
    CatalogAppend(cataloguer.tables.catalog, record);
    AddToIndex(cataloguer.tables, static_cast<std::int16_t>(state.written));
    ++state.written;
    LineWithStatus(cataloguer, record, status);
}

}  // namespace

void OpenPass(CatalogTables& tables) {
    CatalogAccess& access = tables.catalog;
    CheckIo(CatalogOpenInput(access));
    // A ".NEW" that cannot be made is a failed update: the pass then writes nothing.
    if (CatalogOpenOutput(access) != dos::kOk) CatalogUpdateFailed(access);
    if (!CatalogBuffersGet(access, true, kCatalogReserve))
        throw RuntimeError(dos::kNotEnoughMemory);
}

void ClosePass(Cataloguer& cataloguer, bool flush) {
    CatalogAccess& access = cataloguer.tables.catalog;
    if (flush) CatalogFlush(access);
    dos::Screen& screen = cataloguer.services.screen;
    screen.GotoXY(35, screen.WhereY());
    screen.Write(Repeat(9, ' '));
    screen.WriteLn();
    CatalogPassClose(access, flush);
    // The pass's list area ends with the pass: whatever follows, the menu included, is
    // drawn in the work window again.
    WorkWindow(cataloguer);
}

void CatalogCopyOld(Cataloguer& cataloguer) {
    CatalogAppend(cataloguer.tables.catalog, cataloguer.tables.catalog.current);
    ProgressIndicator(cataloguer, cataloguer.settings);
}

CatalogRecord CatalogRecordOf(const DiskScan& scan, int n) {
    const ScanEntry entry = scan.Entry(n);
    CatalogRecord record;
    record.fileName = entry.name;
    record.volumeId.assign(scan.volumeName);
    record.archiveId = entry.archive;
    record.subdirectory.assign(scan.markers[entry.directory]);
    record.attr = entry.attr;
    record.fileSize = entry.size;
    record.dateTime = PackedFromDos(entry.date, entry.time);
    record.comment = entry.comment;
    return record;
}

void CatalogLineShow(Console& console, const CatalogRecord& record) {
    console.services.screen.Write(
        " " + Fit(record.fileName.view(), 14) + Fit(record.archiveId.view(), 9) +
        SizeText(record.fileSize) + "  " + DateText(record.dateTime) + " " +
        TimeText(record.dateTime, 1) + " " + AttributeText(record.attr) + "  ");
}

void CatalogMerge(Cataloguer& cataloguer, const DiskScan& scan) {
    CatalogAccess& access = cataloguer.tables.catalog;
    MergeState state;
    cataloguer.tables.indexCount = 0;
    OpenPass(cataloguer.tables);
    ListArea(cataloguer);
    const std::int32_t oldCount = cataloguer.tables.fileCount;
    std::int32_t nextOld = 1;
    int nextEntry = 0;
    if (oldCount > 0) CatalogReadNext(access);
    const auto advanceOld = [&] {
        if (++nextOld <= oldCount) CatalogReadNext(access);
    };
    const LpText<30> none;
    while ((nextOld <= oldCount || nextEntry <= scan.last) && !state.capacityStop &&
           !access.updateFailed) {
        const bool haveOld = nextOld <= oldCount;
        const bool haveNew = nextEntry <= scan.last;
        const CatalogRecord& old = access.current;
        const CatalogRecord incoming = haveNew ? CatalogRecordOf(scan, nextEntry) : CatalogRecord{};
        // A used-up side compares higher than anything.
        const int order = !haveOld ? 1 : !haveNew ? -1 : CompareCatalogKey(old, incoming);
        const bool thisVolume = haveOld && old.volumeId.view() == scan.volumeName;
        if (haveOld && !thisVolume && order < 0) {
            if (!RoomForOneMore(cataloguer, state)) break;
            CatalogCopyOld(cataloguer);
            ++state.written;
            advanceOld();
        } else if (thisVolume && order == 0) {
            if (!RoomForOneMore(cataloguer, state)) break;
            CatalogRecordFromEntry(cataloguer, scan, nextEntry++, old.comment, state,
                                   "Re-Cataloged");
            advanceOld();
        } else if (thisVolume && order < 0) {
            LineWithStatus(cataloguer, old, "Un-Cataloged");
            advanceOld();
        } else {
            if (!RoomForOneMore(cataloguer, state)) break;
            CatalogRecordFromEntry(cataloguer, scan, nextEntry++, none, state, "Cataloged");
        }
    }
    ClosePass(cataloguer, !access.updateFailed);
    if (state.capacityStop || access.updateFailed) {
        cataloguer.services.dos.Delete(cataloguer.tables.newPath);
        return;
    }
    CatalogUpdateFinish(cataloguer, true);
}

void CatalogUpdateFinish(Cataloguer& cataloguer, bool forCataloging) {
    // One atomic replace where the design deletes the catalog and renames ".NEW": a stop
    // at any moment leaves the old catalog or the new one under its name.
    if (!CatalogReplace(cataloguer.tables.catalog)) return;
    // With autoComments on, the user types comments for the files just catalogued.
    if (forCataloging && cataloguer.settings.autoComments) {
        RefreshStatusValues(cataloguer);
        EditComments(cataloguer, false);
        return;
    }
    if (!cataloguer.settings.pausesOn) {
        RefreshStatusValues(cataloguer);
        return;
    }
    WorkWindow(cataloguer);
    WriteIn(cataloguer, 1, 19, cataloguer.config.colourAnyKey + 16,
            "                 >>>>>    Hit Any Key To Return To Menu    <<<<<");
    RefreshStatusValues(cataloguer);
    ReadKey(cataloguer);
}

}  // namespace voltary
