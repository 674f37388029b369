/*
 * Carries a volume's new name into the summary and catalog files after its disk label changed.
 * VolumeRenameOffer asks only when the old name is in the summary and the new one is not. On a yes
 * it changes the summary record and rewrites the summary file first. RenameInCatalog then copies
 * every catalog record to the new file, changing the volume id of the old volume's records, and
 * puts the new file in place only if the whole pass succeeded.
 */
#include "cataloguer/catalog/catalog_merge.h"
#include "cataloguer/catalog/catalog_steps.h"
#include "cataloguer/catalog/volume_labels.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/yes_no.h"
#include "common/catalog_file.h"

namespace voltary {
namespace {

// Copies the catalog into ".NEW" with the old volume's records under the new name, then
// puts ".NEW" in its place: a failure at any point leaves the old catalog or the new one.
// No record moves.
void RenameInCatalog(Cataloguer& cataloguer, const std::string& oldName,
                     const std::string& newName) {
    CatalogAccess& access = cataloguer.tables.catalog;
    OpenPass(cataloguer.tables);
    int changed = 0;
    // Ends at the first failure. When status indicators are on, the running count of changed
    // records is shown next to the "Records Changed:" label.
    for (std::int32_t n = 0; n < cataloguer.tables.fileCount && !access.updateFailed; ++n) {
        // A catalog that reads short must not be replaced by a copy of what was read.
        if (!CatalogReadNext(access)) CatalogUpdateFailed(access);
        if (access.updateFailed) break;
        CatalogRecord record = access.current;
        if (record.volumeId.view() == oldName) {
            record.volumeId.assign(newName);
            ++changed;
            if (cataloguer.settings.statusIndicators)
                WriteIn(cataloguer, 46, 12, cataloguer.config.colourMessage,
                        RightAligned(changed, 5));
        }
        CatalogAppend(access, record);
    }
    // Buffered records are flushed only when every read and append succeeded; the close is told
    // whether the pass succeeded.
    if (!access.updateFailed) CatalogFlush(access);
    CatalogPassClose(access, !access.updateFailed);
    // The partial copy is deleted and the old catalog stays as it was.
    if (access.updateFailed) {
        cataloguer.services.dos.Delete(cataloguer.tables.newPath);
        return;
    }
    CatalogReplace(access);
}

}  // namespace

void VolumeRenameOffer(Cataloguer& cataloguer, const std::string& oldName,
                       const std::string& newName) {
    // There is no offer for an unlabelled disk, for an old name the summary lacks, or for a new
    // name the summary already has, so two volumes never end up under one name.
    if (oldName.empty() || FindVolume(cataloguer.tables, oldName) < 0 ||
        FindVolume(cataloguer.tables, newName) >= 0)
        return;
    const int prompt = cataloguer.config.colourPrompt;
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 6, 8, prompt,
            "There is a volume already in the summary file labelled " + oldName + ".");
    WriteIn(cataloguer, 7, 10, prompt,
            "Do you wish me to change all files in the catalog that were under");
    WriteIn(cataloguer, 7, 14, prompt,
            "Answer <Y>es if this disk is already in the catalog, <N>o if not.");
    WriteIn(cataloguer, 23, 12, prompt, oldName + " to " + newName + "? ");
    Beep(cataloguer, 800, 250);
    if (!AskYesNo(cataloguer, prompt, cataloguer.config.colourMessage, false)) return;

    // FindVolume counts from 1 here, so the summary slot is one less. The check above guarantees
    // the old name is found.
    cataloguer.tables.summaryTable[FindVolume(cataloguer.tables, oldName) - 1].label.assign(
        newName);
    RewriteSummaryFile(cataloguer);

    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 27, 10, cataloguer.config.colourMessage + 16, "CATALOG UPDATE IN PROGRESS");
    if (cataloguer.settings.statusIndicators)
        WriteIn(cataloguer, 29, 12, cataloguer.config.colourMessage, "Records Changed:");
    RenameInCatalog(cataloguer, oldName, newName);
}

}  // namespace voltary
