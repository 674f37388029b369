#include "cataloguer/app/catalog_dialog.h"

#include <string>

#include "cataloguer/app/catalog_picker.h"
#include "cataloguer/store/catalog_recovery.h"
#include "cataloguer/store/disk_cache_control.h"
#include "cataloguer/store/member_name_upgrade.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/line_editor.h"
#include "cataloguer/ui/menu_pieces.h"
#include "cataloguer/ui/yes_no.h"
#include "common/catalog_record.h"
#include "common/summary_record.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

void ScanFailed(Cataloguer& c) {
    ShowMessage(c, 10, 10, c.config.colourMessage,
                "An Error Was Encountered While Searching For Catalog Files.", 800, 250, 2000);
}

// "Cannot Find Summary File X.SUM.  Create It? <Y/N>", centred on row 10.
bool AskToCreate(Cataloguer& c, std::string_view kind, const std::string& fileName) {
    if (!c.settings.sameLabelWarning) return true;
    ClearWorkWindow(c);
    const int column = (78 - (static_cast<int>(fileName.size()) + 44)) / 2 + 1;
    WriteIn(c, column, 10, c.config.colourPrompt, "Cannot Find " + std::string(kind) + " File ");
    SetTextColour(c, c.config.colourMessage);
    c.sv.screen.Write(fileName);
    SetTextColour(c, c.config.colourPrompt);
    c.sv.screen.Write(".  Create It? ");
    Beep(c, 800, 250);
    return AskYesNo(c, c.config.colourPrompt, c.config.colourMessage, false);
}

// Opens (or, after asking, creates) one file of the new catalog and checks its size.
// False when the dialog must end with nothing changed.
bool CheckCatalogFile(Cataloguer& c, const std::string& name, std::string_view extension,
                      std::string_view kind, std::size_t recordSize, std::int32_t limit) {
    const std::string path = c.config.catalogDirectory + name + std::string(extension);
    const auto bytes = static_cast<std::int32_t>(recordSize);
    dos::File file;
    if (const dos::Error error = c.sv.dos.Open(path, dos::OpenMode::kRead, bytes, file);
        error != dos::kOk) {
        // An existing file that cannot be opened is not missing: it is never offered anew.
        if (error != dos::kFileNotFound && error != dos::kPathNotFound) {
            ShowMessage(c, 6, 10, c.config.colourMessage,
                        "Cannot Open " + name + std::string(extension) + " (" +
                            std::string(dos::ErrorText(error)) + ")... No Changes Made.",
                        800, 250, 2000);
            return false;
        }
        if (!AskToCreate(c, kind, name + std::string(extension))) return false;
        if (c.sv.dos.Create(path, bytes, file) != dos::kOk) {
            ShowMessage(c, 14, 10, c.config.colourMessage,
                        "Cannot Create Files For " + Fit(name, 8) + "... No Changes Made.", 800,
                        250, 2000);
            return false;
        }
    }
    std::int32_t records = 0;
    file.Size(records);
    file.Close();
    if (records > limit) {
        ShowMessage(
            c, 6, 10, c.config.colourMessage,
            std::string(kind) + " File Too Large For Current Configuration... No Changes Made.",
            800, 250, 2000);
        return false;
    }
    return true;
}

void MakeActive(Cataloguer& c, const std::string& name) {
    c.settings.activeCatalog = name;
    DeriveFileNames(c);
    RegisterCatalogDrives(c);
    RefreshStatusValues(c);
    WriteStatusField(c, StatusField::kActiveCatalog);
    ReadSummaryFile(c);
    UpgradeMemberNames(c);
}

}  // namespace

void ChooseCatalog(Cataloguer& c) {
    ClearWorkWindow(c);
    WriteIn(c, 16, 9, c.config.colourPrompt, "Enter New Catalog File Name To Use ==>");
    EscToAbortLine(c, 31, 18, c.config.colourPrompt);
    WriteIn(c, 23, 12, c.config.colourMessage, "Leave Blank To Select From A List");
    EditField field;
    field.column = 56;
    field.row = 9;
    field.maxLength = 8;
    field.upperCase = true;
    const EditResult edited = EditLine(c, field, "");
    if (edited.escaped) return;
    std::string name = edited.text;
    if (name.empty()) {
        if (!CatalogPicker(c, name)) {
            ScanFailed(c);
            return;
        }
        if (name.empty()) return;
    }
    ShowRecoveryNotice(c, RecoverCatalogFiles(c, name));
    if (!CheckCatalogFile(c, name, ".SUM", "Summary", kSummaryRecordSize, c.config.maxDisks))
        return;
    if (!CheckCatalogFile(c, name, ".DTA", "Catalog", kCatalogRecordSize, c.config.maxFiles))
        return;
    MakeActive(c, name);
}

StartupChoice ChooseStartupCatalog(Cataloguer& c) {
    std::string name = "?";
    if (!CatalogPicker(c, name)) {
        ScanFailed(c);
        return StartupChoice::kNoChoice;
    }
    if (name == "?") return StartupChoice::kNoChoice;
    c.settings.activeCatalog = name;
    return StartupChoice::kChosen;
}

}  // namespace voltary
