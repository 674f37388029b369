#pragma once

#include <cstdint>

#include "cataloguer/state/cataloguer.h"
#include "common/catalog_record.h"

namespace voltary {

// The catalog file opened for reading and writing by record number (in c.tables.catalog.input,
// where ReadCatalogRecordAt reads), for passes that change single records in place.
void OpenCatalogForUpdate(Cataloguer& cataloguer);
// A write that fails is a run-time error; the record on disk is then the old one.
void WriteCatalogRecordAt(CatalogTables& tables, std::int16_t recordNumber,
                          const CatalogRecord& record);
// Flushes and closes the catalog file; a failure is a run-time error.
void CloseCatalogAfterUpdate(CatalogTables& tables);

}  // namespace voltary
