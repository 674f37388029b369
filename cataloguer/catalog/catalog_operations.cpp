#include "cataloguer/catalog/catalog_operations.h"

#include "cataloguer/catalog/volume_labels.h"

namespace voltary {

void InstallCatalogOperations(MenuOperations& operations) {
    operations.labelADisk = LabelADisk;
}

}  // namespace voltary
