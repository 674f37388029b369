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
std::string VolumeToUncatalog(Cataloguer& c) {
    ClearWorkWindow(c);
    WriteIn(c, 19, 9, c.config.colourPrompt, "Enter Volume To Uncatalog ==>");
    EscToAbortLine(c, 31, 18, c.config.colourPrompt);
    WriteIn(c, 23, 12, c.config.colourMessage, "Leave Blank To Select From A List");
    const EditResult edited = EditLine(c, VolumeField(49, 9), "");
    if (edited.escaped) return "";
    std::string name = edited.text.empty() ? VolumePicker(c) : edited.text;
    if (name.empty()) return "";
    name = Fit(name, 11);
    for (char& ch : name) {
        if (static_cast<unsigned char>(ch) == 255) ch = ' ';
    }
    return name;
}

}  // namespace

void UncatalogADisk(Cataloguer& c) {
    const std::string name = VolumeToUncatalog(c);
    if (name.empty()) return;
    const int slot = LastVolumeEntry(c, name);
    if (slot < 0) {
        ShowMessage(c, 32, 10, c.config.colourMessage + 16, "VOLUME NOT FOUND", 600, 300, 2000);
        return;
    }
    const std::int32_t freeBytes = c.summaryTable[static_cast<std::size_t>(slot)].freeBytes;
    c.summaryTable.erase(c.summaryTable.begin() + slot);
    c.summaryTable.push_back(SummaryRecord{});
    --c.volumeCount;
    RewriteSummaryFile(c);

    CatalogAccess& access = c.catalog;
    CatalogPassScreen(c, "    Uncataloging >>> " + name + " <<< (" + RightAligned(freeBytes, 9) +
                             " bytes free) on " + DateText(TodayPacked(c)) + "    ");
    OpenPass(c);
    for (std::int32_t n = 0; n < c.fileCount && !access.updateFailed; ++n) {
        CatalogReadNext(access);
        if (access.current.volumeId.view() != name) {
            CatalogCopyOld(c);
        } else {
            CatalogLineShow(c, access.current);
            c.sv.screen.WriteLn("Uncataloged.");
        }
    }
    // A short block, in the pass or the last one, leaves the old catalog in place.
    ClosePass(c, !access.updateFailed);
    if (access.updateFailed) {
        c.sv.dos.Delete(c.newPath);
        return;
    }
    CatalogUpdateFinish(c, false);
}

}  // namespace voltary
