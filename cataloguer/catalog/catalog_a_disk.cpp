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
bool EstablishVolumeName(Cataloguer& c, std::string& name) {
    ClearWorkWindow(c);
    WriteIn(c, 24, 10, c.config.colourMessage, "SCANNING FOR DISK LABEL");
    const LabelReadResult label = LabelRead(c);
    if (!label.ok) return false;
    name = label.label;
    if (name.empty() && !LabelDialog(c, true, name)) return false;
    name = VolumeName(name);
    return !c.settings.aliasesOn || AliasPrompt(c, name);
}

bool SameLabelGoOn(Cataloguer& c, const std::string& name) {
    if (FindVolume(c, name) < 0 || !c.settings.sameLabelWarning) return true;
    const int prompt = c.config.colourPrompt;
    ClearWorkWindow(c);
    WriteIn(c, 13, 7, prompt, "This Label (" + name + ") Already Exists In The Catalog.");
    WriteIn(c, 16, 9, prompt, "If This Is NOT A Re-Catalog Of The Same Diskette,");
    WriteIn(c, 13, 10, prompt, "That Diskette's Contents Will Be Lost In This Catalog!");
    WriteIn(c, 24, 12, prompt, "Do You Wish To Continue? ");
    Beep(c, 800, 250);
    return AskYesNo(c, prompt, c.config.colourMessage, false);
}

bool EmptyDiskGoOn(Cataloguer& c) {
    const int prompt = c.config.colourPrompt;
    ClearWorkWindow(c);
    WriteIn(c, 16, 8, prompt, "No Files Were Found On The Disk Being Cataloged.");
    WriteIn(c, 16, 11, prompt, "Would You Like To Show This Disk In The Catalog");
    WriteIn(c, 27, 12, prompt, "As Having No Entries? ");
    return AskYesNo(c, prompt, c.config.colourMessage, false);
}

}  // namespace

bool VolumeSummaryUpdate(Cataloguer& c, const DiskScan& scan) {
    // The volume's own slot, or the one after the last.
    const int found = LastVolumeEntry(c, scan.volumeName);
    const int slot = found >= 0 ? found : c.volumeCount;
    if (slot >= c.config.maxDisks) {
        ShowMessage(c, 26, 10, c.config.colourMessage + 16, "NOT ENOUGH ROOM FOR NEW DISK", 600,
                    300, 2000);
        return false;
    }
    SummaryRecord& record = c.summaryTable[static_cast<std::size_t>(slot)];
    record.label.assign(scan.volumeName);
    record.freeBytes = scan.freeBytes;
    record.diskSize = scan.diskSize;
    record.spaceUsed = scan.bytesUsed;
    record.fileCount = scan.filesEntered;
    record.dateCatalogued = TodayPacked(c);

    CatalogPassScreen(c, "     Cataloging >>> " + scan.volumeName + " <<< (" +
                             RightAligned(scan.freeBytes, 9) + " bytes free) on " +
                             DateText(record.dateCatalogued) + "     ");
    WorkWindow(c);
    WriteIn(c, 29, 10, c.config.colourMessage, "UPDATING SUMMARY FILE");
    if (slot == c.volumeCount) ++c.volumeCount;
    SortAndWriteSummary(c);
    WriteIn(c, 29, 10, c.config.colourMessage, Repeat(21, ' '));
    return true;
}

void CatalogADisk(Cataloguer& c) {
    RegisterReadDrive(c, c.settings.catalogDrive);
    DiskScan scan;
    if (!EstablishVolumeName(c, scan.volumeName)) return;
    if (!SameLabelGoOn(c, scan.volumeName)) {
        WaitForCatalogDisk(c);
        return;
    }
    ClearWorkWindow(c);
    WriteIn(c, 31, 10, c.config.colourMessage, "READING DIRECTORY");
    if (!ScanMemoryGet(c, scan)) return;
    ScanDisk(c, scan, "*.*");
    WaitForCatalogDisk(c);
    if (!scan.readProblem && (scan.last >= 0 || EmptyDiskGoOn(c)) && VolumeSummaryUpdate(c, scan)) {
        CatalogMerge(c, scan);
    }
    ScanMemoryFree(c, scan);
}

}  // namespace voltary
