#include "cataloguer/catalog/drive_directory.h"

#include <string>

#include "cataloguer/catalog/catalog_merge.h"
#include "cataloguer/catalog/catalog_steps.h"
#include "cataloguer/catalog/disk_scan.h"
#include "cataloguer/catalog/scan_list.h"
#include "cataloguer/catalog/volume_labels.h"
#include "cataloguer/reports/file_searches.h"
#include "cataloguer/reports/list_screen.h"
#include "cataloguer/store/disk_cache_control.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/runtime_error.h"

namespace voltary {
namespace {

// The settings and file names that the view borrows, given back however it ends.
class Borrowed {
  public:
    explicit Borrowed(Cataloguer& c)
        : c_(c),
          statusIndicators_(c.settings.statusIndicators),
          catalogDrive_(c.settings.catalogDrive),
          catalogPath_(c.catalog.catalogPath),
          newPath_(c.catalog.newPath) {
        c.settings.statusIndicators = false;
    }
    ~Borrowed() {
        c_.settings.statusIndicators = statusIndicators_;
        c_.settings.catalogDrive = catalogDrive_;
        c_.catalog.catalogPath = catalogPath_;
        c_.catalog.newPath = newPath_;
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

  private:
    Cataloguer& c_;
    bool statusIndicators_;
    int catalogDrive_;
    std::string catalogPath_, newPath_;
};

// Writes the scan as catalog records into the ".DIR" file, in scan order, noting each in
// the record index table; false when a block could not be written.
bool WriteDirectoryFile(Cataloguer& c, const DiskScan& scan) {
    CatalogAccess& access = c.catalog;
    CheckIo(CatalogOpenOutput(access));
    if (!CatalogBuffersGet(access, true, kCatalogReserve))
        throw RuntimeError(dos::kNotEnoughMemory);
    c.indexCount = 0;
    for (int n = 0; n <= scan.last; ++n) {
        CatalogAppend(access, CatalogRecordOf(scan, n));
        AddToIndex(c, static_cast<std::int16_t>(n));
    }
    CatalogFlush(access);
    CatalogBuffersFree(access, true);
    access.output.Close();
    return !access.updateFailed;
}

}  // namespace

void DriveDirectoryShow(Cataloguer& c, int drive) {
    Borrowed borrowed(c);
    std::string filespec = "*.*";
    if (!AskFilespec(c, filespec)) return;
    if (c.settings.pausesOn || c.settings.catalogDrive == c.startDrive) {
        if (!DiskInsertPrompt(c, drive)) return;
    }
    c.settings.catalogDrive = drive;
    RegisterReadDrive(c, drive);

    ClearWorkWindow(c);
    WriteIn(c, 24, 10, c.config.colourMessage, "SCANNING FOR DISK LABEL");
    const LabelReadResult label = LabelRead(c);
    if (!label.ok) return;
    DiskScan scan;
    if (!ScanMemoryGet(c, scan)) return;
    scan.volumeName = VolumeName(label.label.empty() ? "UNLABELLED" : label.label);
    ScanDisk(c, scan, filespec);
    if (scan.Count() == 0) {
        ScanMemoryFree(c, scan);
        return;
    }
    WaitForCatalogDisk(c);

    c.catalog.catalogPath = c.catalog.newPath = c.dirPath;
    ClearWorkWindow(c);
    WriteIn(c, 33, 10, c.config.colourMessage, "PLEASE STANDBY");
    const bool written = WriteDirectoryFile(c, scan);
    ScanMemoryFree(c, scan);
    // After a short write the update message has been shown; a view of records that never
    // reached the file would show whatever the file happens to hold, so it is left out.
    if (written) {
        CheckIo(CatalogOpenInput(c.catalog));
        ListScreen(c);
    }
    c.sv.dos.Delete(c.dirPath);
}

}  // namespace voltary
