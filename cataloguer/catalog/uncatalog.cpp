/*
 * Removes one volume from the catalogue. The user types the volume or picks it from a list. Its
 * summary record is dropped and the summary file rewritten. Then a copying pass over the catalog
 * carries every record of other volumes into the new file and lists the removed ones on screen.
 * The new catalog takes the old one's place only when the whole pass succeeds.
 */
#include "cataloguer/catalog/catalog_merge.h"
#include "cataloguer/catalog/catalog_steps.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/line_editor.h"
#include "cataloguer/ui/menu_pieces.h"
#include "cataloguer/ui/volume_picker.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// The volume typed or picked, blank-padded to 11 with the picker's characters 255
// blanked; "" when the user gave none.
std::string VolumeToUncatalog(Cataloguer& cataloguer) {
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 19, 9, cataloguer.config.colourPrompt, "Enter Volume To Uncatalog ==>");
    EscToAbortLine(cataloguer, 31, 18, cataloguer.config.colourPrompt);
    WriteIn(cataloguer, 23, 12, cataloguer.config.colourMessage,
            "Leave Blank To Select From A List");
    const EditResult edited = EditLine(cataloguer, VolumeField(49, 9), "");
    // Esc and an empty pick both give "", which the caller takes as no volume chosen.
    if (edited.escaped) return "";
    std::string name =
        edited.text.empty() ? VolumePicker(cataloguer, cataloguer.tables.Volumes()) : edited.text;
    if (name.empty()) return "";
    // Volume ids in the catalog are 11 wide, so the name is padded or cut before any comparison.
    name = Fit(name, 11);
    for (char& ch : name) {
        if (static_cast<unsigned char>(ch) == 255) ch = ' ';
    }
    return name;
}

}  // namespace

void UncatalogADisk(Cataloguer& cataloguer) {
    const std::string name = VolumeToUncatalog(cataloguer);
    if (name.empty()) return;
    // A negative slot means the summary has no record under that name.
    const int slot = LastVolumeEntry(cataloguer.tables, name);
    if (slot < 0) {
        ShowMessage(cataloguer, 32, 10, cataloguer.config.colourMessage + 16, "VOLUME NOT FOUND",
                    600, 300, 2000);
        return;
    }
    // Read before the erase, which moves the next volume's record into this slot.
    const std::int32_t freeBytes =
        cataloguer.tables.summaryTable[static_cast<std::size_t>(slot)].freeBytes;
    // Appending an empty record after the erase keeps summaryTable at its length; volumeCount
    // tracks how many slots are in use.
    cataloguer.tables.summaryTable.erase(cataloguer.tables.summaryTable.begin() + slot);
    cataloguer.tables.summaryTable.push_back(SummaryRecord{});
    --cataloguer.tables.volumeCount;
    RewriteSummaryFile(cataloguer);

    CatalogAccess& access = cataloguer.tables.catalog;
    CatalogPassScreen(cataloguer, "    Uncataloging >>> " + name + " <<< (" +
                                      RightAligned(freeBytes, 9) + " bytes free) on " +
                                      DateText(TodayPacked(cataloguer)) + "    ");
    OpenPass(cataloguer.tables);
    // Each catalog record is read once. Records of other volumes go to the new file. Matching ones
    // are only shown, so they are left out. The loop stops at the first failure.
    for (std::int32_t n = 0; n < cataloguer.tables.fileCount && !access.updateFailed; ++n) {
        CatalogReadNext(access);
        if (access.current.volumeId.view() != name) {
            CatalogCopyOld(cataloguer);
        } else {
            CatalogLineShow(cataloguer, access.current);
            cataloguer.services.screen.WriteLn("Uncataloged.");
        }
    }
    // A short block, in the pass or the last one, leaves the old catalog in place.
    ClosePass(cataloguer, !access.updateFailed);
    // The partial new file is deleted. CatalogUpdateFinish runs only after a complete pass.
    if (access.updateFailed) {
        cataloguer.services.dos.Delete(cataloguer.tables.newPath);
        return;
    }
    CatalogUpdateFinish(cataloguer, false);
}

}  // namespace voltary
