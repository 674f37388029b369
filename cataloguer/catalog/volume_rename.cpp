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
void RenameInCatalog(Cataloguer& c, const std::string& oldName, const std::string& newName) {
    CatalogAccess& access = c.catalog;
    OpenPass(c);
    int changed = 0;
    for (std::int32_t n = 0; n < c.fileCount && !access.updateFailed; ++n) {
        // A catalog that reads short must not be replaced by a copy of what was read.
        if (!CatalogReadNext(access)) CatalogUpdateFailed(access);
        if (access.updateFailed) break;
        CatalogRecord record = access.current;
        if (record.volumeId.view() == oldName) {
            record.volumeId.assign(newName);
            ++changed;
            if (c.settings.statusIndicators)
                WriteIn(c, 46, 12, c.config.colourMessage, RightAligned(changed, 5));
        }
        CatalogAppend(access, record);
    }
    if (!access.updateFailed) CatalogFlush(access);
    CatalogPassClose(access, !access.updateFailed);
    if (access.updateFailed) {
        c.sv.dos.Delete(c.newPath);
        return;
    }
    CatalogReplace(access);
}

}  // namespace

void VolumeRenameOffer(Cataloguer& c, const std::string& oldName, const std::string& newName) {
    if (oldName.empty() || FindVolume(c, oldName) < 0 || FindVolume(c, newName) >= 0) return;
    const int prompt = c.config.colourPrompt;
    ClearWorkWindow(c);
    WriteIn(c, 6, 8, prompt,
            "There is a volume already in the summary file labelled " + oldName + ".");
    WriteIn(c, 7, 10, prompt, "Do you wish me to change all files in the catalog that were under");
    WriteIn(c, 7, 14, prompt, "Answer <Y>es if this disk is already in the catalog, <N>o if not.");
    WriteIn(c, 23, 12, prompt, oldName + " to " + newName + "? ");
    Beep(c, 800, 250);
    if (!AskYesNo(c, prompt, c.config.colourMessage, false)) return;

    c.summaryTable[FindVolume(c, oldName) - 1].label.assign(newName);
    RewriteSummaryFile(c);

    ClearWorkWindow(c);
    WriteIn(c, 27, 10, c.config.colourMessage + 16, "CATALOG UPDATE IN PROGRESS");
    if (c.settings.statusIndicators) WriteIn(c, 29, 12, c.config.colourMessage, "Records Changed:");
    RenameInCatalog(c, oldName, newName);
}

}  // namespace voltary
