#pragma once

#include "cataloguer/catalog/scan_list.h"
#include "cataloguer/state/cataloguer.h"

namespace voltary {

// Merges the sorted scan list of one disk into the catalog through the ".NEW" file:
// records of other volumes are copied, the volume's records found again keep their
// comments, vanished ones are dropped, new ones added. The record index table lists the
// records written from the scan.
void CatalogMerge(Cataloguer& cataloguer, const DiskScan& scan);

// The new catalog record of scan entry n.
CatalogRecord CatalogRecordOf(const DiskScan& scan, int n);

// One result line in the list area, without its status word.
void CatalogLineShow(Console& console, const CatalogRecord& record);

// A pass that writes a new catalog: both files opened and the buffers reserved (a failure
// is a run-time error); at its end the last block written when `flush`, the progress
// indicator's place blanked, buffers and files released.
void OpenPass(CatalogTables& tables);
void ClosePass(Cataloguer& cataloguer, bool flush);
// The current catalog record copied unchanged into ".NEW".
void CatalogCopyOld(Cataloguer& cataloguer);

// Puts ".NEW" in place of the catalog file and returns to the menu as the settings say.
void CatalogUpdateFinish(Cataloguer& cataloguer, bool forCataloging);

// Main menu entry 5.
void UncatalogADisk(Cataloguer& cataloguer);

}  // namespace voltary
