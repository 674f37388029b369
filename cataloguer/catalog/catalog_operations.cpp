/*
 * Plugs four catalog functions into the main menu's operation table, so choosing labelling,
 * cataloguing, uncataloguing or a drive directory calls the code below.
 */
#include "cataloguer/catalog/catalog_operations.h"

#include "cataloguer/catalog/catalog_a_disk.h"
#include "cataloguer/catalog/catalog_merge.h"
#include "cataloguer/catalog/drive_directory.h"
#include "cataloguer/catalog/volume_labels.h"

namespace voltary {

void InstallCatalogOperations(MenuOperations& operations) {
    operations.labelADisk = LabelADisk;
    operations.catalogADisk = CatalogADisk;
    operations.uncatalogADisk = UncatalogADisk;
    operations.directoryOfDrive = DriveDirectoryShow;
}

}  // namespace voltary
