/*
 * Lets the user switch the active catalog. ChooseCatalog takes a typed name or one from
 * CatalogPicker and runs catalog recovery. CheckCatalogFile then opens or creates the .SUM and
 * .DTA files in the catalog directory and compares their record counts with the configured
 * maximums. Only when both pass does MakeActive install the name. ChooseStartupCatalog uses the
 * picker alone and only stores the chosen name in the settings.
 */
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

void ScanFailed(Console& console) {
    ShowMessage(console, 10, 10, console.config.colourMessage,
                "An Error Was Encountered While Searching For Catalog Files.", 800, 250, 2000);
}

// "Cannot Find Summary File X.SUM.  Create It? <Y/N>", centred on row 10.
bool AskToCreate(Console& console, const RunSettings& settings, std::string_view kind,
                 const std::string& fileName) {
    // When sameLabelWarning is off, a missing file is created without any prompt.
    if (!settings.sameLabelWarning) return true;
    ClearWorkWindow(console);
    // Centres the prompt in 78 columns, with 44 covering the text around the file name; for
    // VOLTARY.SUM (11 characters) the column is (78 - 55) / 2 + 1 = 12.
    const int column = (78 - (static_cast<int>(fileName.size()) + 44)) / 2 + 1;
    WriteIn(console, column, 10, console.config.colourPrompt,
            "Cannot Find " + std::string(kind) + " File ");
    SetTextColour(console, console.config.colourMessage);
    console.services.screen.Write(fileName);
    SetTextColour(console, console.config.colourPrompt);
    console.services.screen.Write(".  Create It? ");
    Beep(console, 800, 250);
    return AskYesNo(console, console.config.colourPrompt, console.config.colourMessage, false);
}

// Opens (or, after asking, creates) one file of the new catalog and checks its size.
// False when the dialog must end with nothing changed.
bool CheckCatalogFile(Cataloguer& cataloguer, const std::string& name, std::string_view extension,
                      std::string_view kind, std::size_t recordSize, std::int32_t limit) {
    const std::string path = cataloguer.config.catalogDirectory + name + std::string(extension);
    // The record size goes to both Open and Create, and the count that Size gives is compared with
    // a record limit below.
    const auto bytes = static_cast<std::int32_t>(recordSize);
    dos::File file;
    if (const dos::Error error =
            cataloguer.services.dos.Open(path, dos::OpenMode::kRead, bytes, file);
        error != dos::kOk) {
        // An existing file that cannot be opened is not missing: it is never offered anew.
        if (error != dos::kFileNotFound && error != dos::kPathNotFound) {
            ShowMessage(cataloguer, 6, 10, cataloguer.config.colourMessage,
                        "Cannot Open " + name + std::string(extension) + " (" +
                            std::string(dos::ErrorText(error)) + ")... No Changes Made.",
                        800, 250, 2000);
            return false;
        }
        // Only a missing file or directory gets the offer to create; declining it ends the dialog.
        if (!AskToCreate(cataloguer, cataloguer.settings, kind, name + std::string(extension)))
            return false;
        if (cataloguer.services.dos.Create(path, bytes, file) != dos::kOk) {
            ShowMessage(cataloguer, 14, 10, cataloguer.config.colourMessage,
                        "Cannot Create Files For " + Fit(name, 8) + "... No Changes Made.", 800,
                        250, 2000);
            return false;
        }
    }
    std::int32_t records = 0;
    file.Size(records);
    file.Close();
    // A count equal to the limit still passes; a newly created file goes through the same check.
    if (records > limit) {
        ShowMessage(
            cataloguer, 6, 10, cataloguer.config.colourMessage,
            std::string(kind) + " File Too Large For Current Configuration... No Changes Made.",
            800, 250, 2000);
        return false;
    }
    return true;
}

// The name must be in the settings before DeriveFileNames builds the tables' file names from it;
// the summary read and the member-name upgrade come last and work on those tables.
void MakeActive(Cataloguer& cataloguer, const std::string& name) {
    cataloguer.settings.activeCatalog = name;
    DeriveFileNames(cataloguer.tables, cataloguer.config.catalogDirectory,
                    cataloguer.settings.activeCatalog);
    RegisterCatalogDrives(cataloguer.diskCache, cataloguer.config, cataloguer.settings);
    RefreshStatusValues(cataloguer);
    WriteStatusField(cataloguer, StatusField::kActiveCatalog);
    ReadSummaryFile(cataloguer, cataloguer.tables);
    UpgradeMemberNames(cataloguer, cataloguer.tables);
}

}  // namespace

void ChooseCatalog(Cataloguer& cataloguer) {
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 16, 9, cataloguer.config.colourPrompt,
            "Enter New Catalog File Name To Use ==>");
    EscToAbortLine(cataloguer, 31, 18, cataloguer.config.colourPrompt);
    WriteIn(cataloguer, 23, 12, cataloguer.config.colourMessage,
            "Leave Blank To Select From A List");
    EditField field;
    field.column = 56;
    field.row = 9;
    field.maxLength = 8;
    field.upperCase = true;
    const EditResult edited = EditLine(cataloguer, field, "");
    if (edited.escaped) return;
    std::string name = edited.text;
    // A blank entry opens the picker. If the picker cannot enter the directory, a scan error is
    // shown. A name still empty afterwards (Esc, or no catalogs) ends the dialog.
    if (name.empty()) {
        if (!CatalogPicker(cataloguer, name)) {
            ScanFailed(cataloguer);
            return;
        }
        if (name.empty()) return;
    }
    // Recovery runs before the checks, so they see the files as recovery leaves them.
    ShowRecoveryNotice(cataloguer, RecoverCatalogFiles(cataloguer, name));
    // The summary is limited by maxDisks and the data file by maxFiles; the .DTA file is checked
    // only after the .SUM file passed.
    if (!CheckCatalogFile(cataloguer, name, ".SUM", "Summary", kSummaryRecordSize,
                          cataloguer.config.maxDisks))
        return;
    if (!CheckCatalogFile(cataloguer, name, ".DTA", "Catalog", kCatalogRecordSize,
                          cataloguer.config.maxFiles))
        return;
    MakeActive(cataloguer, name);
}

StartupChoice ChooseStartupCatalog(Cataloguer& cataloguer) {
    // The picker leaves name untouched on Esc or when no catalog exists, so "?" survives exactly
    // when nothing was chosen.
    std::string name = "?";
    if (!CatalogPicker(cataloguer, name)) {
        ScanFailed(cataloguer);
        return StartupChoice::kNoChoice;
    }
    if (name == "?") return StartupChoice::kNoChoice;
    // Only the name is stored here: no file checks and no MakeActive.
    cataloguer.settings.activeCatalog = name;
    return StartupChoice::kChosen;
}

}  // namespace voltary
