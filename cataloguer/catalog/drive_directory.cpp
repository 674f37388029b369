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
    explicit Borrowed(Cataloguer& cataloguer)
        : cataloguer_(cataloguer),
          statusIndicators_(cataloguer.settings.statusIndicators),
          catalogDrive_(cataloguer.settings.catalogDrive),
          catalogPath_(cataloguer.tables.catalog.catalogPath),
          newPath_(cataloguer.tables.catalog.newPath) {
        cataloguer.settings.statusIndicators = false;
    }
    ~Borrowed() {
        cataloguer_.settings.statusIndicators = statusIndicators_;
        cataloguer_.settings.catalogDrive = catalogDrive_;
        cataloguer_.tables.catalog.catalogPath = catalogPath_;
        cataloguer_.tables.catalog.newPath = newPath_;
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

  private:
    Cataloguer& cataloguer_;
    bool statusIndicators_;
    int catalogDrive_;
    std::string catalogPath_, newPath_;
};

// Writes the scan as catalog records into the ".DIR" file, in scan order, noting each in
// the record index table; false when a block could not be written.
bool WriteDirectoryFile(Cataloguer& cataloguer, const DiskScan& scan) {
    CatalogAccess& access = cataloguer.tables.catalog;
    CheckIo(CatalogOpenOutput(access));
    if (!CatalogBuffersGet(access, true, kCatalogReserve))
        throw RuntimeError(dos::kNotEnoughMemory);
    cataloguer.tables.indexCount = 0;
    for (int n = 0; n <= scan.last; ++n) {
        CatalogAppend(access, CatalogRecordOf(scan, n));
        AddToIndex(cataloguer.tables, static_cast<std::int16_t>(n));
    }
    CatalogFlush(access);
    CatalogBuffersFree(access, true);
    access.output.Close();
    return !access.updateFailed;
}

}  // namespace

void DriveDirectoryShow(Cataloguer& cataloguer, int drive) {
    Borrowed borrowed(cataloguer);
    std::string filespec = "*.*";
    if (!AskFilespec(cataloguer, filespec)) return;
    if (cataloguer.settings.pausesOn ||
        cataloguer.settings.catalogDrive == cataloguer.start.drive) {
        if (!DiskInsertPrompt(cataloguer, drive)) return;
    }
    cataloguer.settings.catalogDrive = drive;
    RegisterReadDrive(cataloguer.diskCache, drive);

    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 24, 10, cataloguer.config.colourMessage, "SCANNING FOR DISK LABEL");
    const LabelReadResult label = LabelRead(cataloguer, cataloguer.settings);
    if (!label.ok) return;
    DiskScan scan;
    if (!ScanMemoryGet(cataloguer, scan)) return;
    scan.volumeName = VolumeName(label.label.empty() ? "UNLABELLED" : label.label);
    ScanDisk(cataloguer, scan, filespec);
    if (scan.Count() == 0) {
        ScanMemoryFree(cataloguer, scan);
        return;
    }
    WaitForCatalogDisk(cataloguer, cataloguer.tables);

    cataloguer.tables.catalog.catalogPath = cataloguer.tables.catalog.newPath =
        cataloguer.tables.dirPath;
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 33, 10, cataloguer.config.colourMessage, "PLEASE STANDBY");
    const bool written = WriteDirectoryFile(cataloguer, scan);
    ScanMemoryFree(cataloguer, scan);
    // After a short write the update message has been shown; a view of records that never
    // reached the file would show whatever the file happens to hold, so it is left out.
    if (written) {
        CheckIo(CatalogOpenInput(cataloguer.tables.catalog));
        ListScreen(cataloguer);
    }
    cataloguer.services.dos.Delete(cataloguer.tables.dirPath);
}

}  // namespace voltary
