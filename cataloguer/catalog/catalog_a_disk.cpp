/*
 * Catalogues one disk from the chosen drive. The drive is registered with the disk cache, the
 * volume is named from its label, a typed label or an alias, and the user is warned when that name
 * is already in the catalog. The disk is then scanned into a DiskScan, its totals become the
 * volume's summary record, and CatalogMerge writes the new catalog. Once the scan memory has been
 * taken, it is given back at the end whatever happens after that.
 */
#include "cataloguer/catalog/catalog_a_disk.h"

#include "cataloguer/catalog/catalog_merge.h"
#include "cataloguer/catalog/catalog_steps.h"
#include "cataloguer/catalog/disk_scan.h"
#include "cataloguer/catalog/volume_labels.h"
#include "cataloguer/store/disk_cache_control.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/yes_no.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// The volume name of the disk: its label, a label typed for it, or an alias. False when
// the operation is to end.
bool EstablishVolumeName(Cataloguer& cataloguer, std::string& name) {
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 24, 10, cataloguer.config.colourMessage, "SCANNING FOR DISK LABEL");
    // A failed label read ends the operation, and a disk with no label asks the user for one;
    // ending that dialog also ends it.
    const LabelReadResult label = LabelRead(cataloguer, cataloguer.settings);
    if (!label.ok) return false;
    name = label.label;
    if (name.empty() && !LabelDialog(cataloguer, true, name)) return false;
    // The name passes through VolumeName first. When aliases are on, the alias prompt may then
    // change the name or end the operation.
    name = VolumeName(name);
    return !cataloguer.settings.aliasesOn || AliasPrompt(cataloguer, cataloguer.settings, name);
}

bool SameLabelGoOn(Cataloguer& cataloguer, const std::string& name) {
    // When no volume has this name, or the warning is off, the question is skipped and the
    // operation goes on.
    if (FindVolume(cataloguer.tables, name) < 0 || !cataloguer.settings.sameLabelWarning)
        return true;
    const int prompt = cataloguer.config.colourPrompt;
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 13, 7, prompt, "This Label (" + name + ") Already Exists In The Catalog.");
    WriteIn(cataloguer, 16, 9, prompt, "If This Is NOT A Re-Catalog Of The Same Diskette,");
    WriteIn(cataloguer, 13, 10, prompt, "That Diskette's Contents Will Be Lost In This Catalog!");
    WriteIn(cataloguer, 24, 12, prompt, "Do You Wish To Continue? ");
    Beep(cataloguer, 800, 250);
    // A no answer returns false, and CatalogADisk then waits for the catalog disk before ending.
    return AskYesNo(cataloguer, prompt, cataloguer.config.colourMessage, false);
}

bool EmptyDiskGoOn(Console& console) {
    const int prompt = console.config.colourPrompt;
    ClearWorkWindow(console);
    WriteIn(console, 16, 8, prompt, "No Files Were Found On The Disk Being Cataloged.");
    WriteIn(console, 16, 11, prompt, "Would You Like To Show This Disk In The Catalog");
    WriteIn(console, 27, 12, prompt, "As Having No Entries? ");
    return AskYesNo(console, prompt, console.config.colourMessage, false);
}

}  // namespace

bool VolumeSummaryUpdate(Cataloguer& cataloguer, const DiskScan& scan) {
    // The volume's own slot, or the one after the last.
    const int found = LastVolumeEntry(cataloguer.tables, scan.volumeName);
    const int slot = found >= 0 ? found : cataloguer.tables.volumeCount;
    // Example: with maxDisks 100 and 100 volumes, a new name gets slot 100 and is refused, while a
    // name already present still fits.
    if (slot >= cataloguer.config.maxDisks) {
        ShowMessage(cataloguer, 26, 10, cataloguer.config.colourMessage + 16,
                    "NOT ENOUGH ROOM FOR NEW DISK", 600, 300, 2000);
        return false;
    }
    SummaryRecord& record = cataloguer.tables.summaryTable[static_cast<std::size_t>(slot)];
    record.label.assign(scan.volumeName);
    record.freeBytes = scan.freeBytes;
    record.diskSize = scan.diskSize;
    record.spaceUsed = scan.bytesUsed;
    record.fileCount = scan.filesEntered;
    record.dateCatalogued = TodayPacked(cataloguer);

    CatalogPassScreen(cataloguer, "     Cataloging >>> " + scan.volumeName + " <<< (" +
                                      RightAligned(scan.freeBytes, 9) + " bytes free) on " +
                                      DateText(record.dateCatalogued) + "     ");
    WorkWindow(cataloguer);
    WriteIn(cataloguer, 29, 10, cataloguer.config.colourMessage, "UPDATING SUMMARY FILE");
    // volumeCount grows only for a new slot, and it does so before the summary is sorted and
    // written, so the new record is included.
    if (slot == cataloguer.tables.volumeCount) ++cataloguer.tables.volumeCount;
    SortAndWriteSummary(cataloguer);
    WriteIn(cataloguer, 29, 10, cataloguer.config.colourMessage, Repeat(21, ' '));
    return true;
}

void CatalogADisk(Cataloguer& cataloguer) {
    // Registering the drive first lets the label read and the scan go through the cache.
    RegisterReadDrive(cataloguer.diskCache, cataloguer.settings.catalogDrive);
    DiskScan scan;
    if (!EstablishVolumeName(cataloguer, scan.volumeName)) return;
    if (!SameLabelGoOn(cataloguer, scan.volumeName)) {
        WaitForCatalogDisk(cataloguer, cataloguer.tables);
        return;
    }
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 31, 10, cataloguer.config.colourMessage, "READING DIRECTORY");
    if (!ScanMemoryGet(cataloguer, scan)) return;
    ScanDisk(cataloguer, scan, "*.*");
    // The catalog disk is asked for again after every scan, good or not, before anything is
    // written.
    WaitForCatalogDisk(cataloguer, cataloguer.tables);
    // A merge needs a clean scan, at least one file or the user's consent to an empty entry, and
    // room in the summary table. The short-circuit keeps the empty-disk question from appearing
    // after a read problem.
    if (!scan.readProblem && (scan.last >= 0 || EmptyDiskGoOn(cataloguer)) &&
        VolumeSummaryUpdate(cataloguer, scan)) {
        CatalogMerge(cataloguer, scan);
    }
    // This point is reached after any outcome of the scan, so the scan memory is always freed
    // here.
    ScanMemoryFree(cataloguer, scan);
}

}  // namespace voltary
