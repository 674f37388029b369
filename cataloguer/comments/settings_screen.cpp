/*
 * Runs the full-screen form that edits the comment-import settings: the settings file's name, the
 * text file's name and eight column numbers. SettingsScreen edits the caller's ImportSettings in
 * place. It reads them from the settings file in the catalog directory when the form opens or on
 * R, and writes them back on S or when they have changed. Esc returns false and F10 returns true
 * once Check passes; either key saves pending changes first.
 */
#include "cataloguer/comments/settings_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/line_editor.h"
#include "cataloguer/ui/list_pieces.h"
#include "cataloguer/ui/menu_pieces.h"
#include "cataloguer/ui/yes_no.h"
#include "common/text_forms.h"
#include "platform/drives/whole_file.h"

namespace voltary {
namespace {

constexpr int kFields = 10;
constexpr int kFieldColumn = 38;
constexpr int kMessageColumn = 50;  // messages about the settings file, on row 3
// Screen rows of the ten fields: field 0 is the settings file name, field 1 the text file name,
// and fields 2 to 9 the start and end columns in the order of ImportSettings::columns.
constexpr int kRows[kFields] = {3, 5, 7, 8, 10, 11, 13, 14, 16, 17};

struct Label {
    std::string_view start, what;
    int column;
};
constexpr Label kColumnLabels[8] = {
    {"Starting", "Filename:", 7},   {"Ending", "Filename:", 9},    {"Starting", "Subdirectory:", 3},
    {"Ending", "Subdirectory:", 5}, {"Starting", "Volume ID:", 6}, {"Ending", "Volume ID:", 8},
    {"Starting", "Comment:", 8},    {"Ending", "Comment:", 10}};

class SettingsScreen {
  public:
    SettingsScreen(Cataloguer& cataloguer, ImportSettings& s) : cataloguer_(cataloguer), s_(s) {}

    // Reads the settings once, then repeats the form from the first field until Esc, or until an
    // F10 whose settings pass Check.
    bool Run() {
        DrawLabels();
        Read(true);
        for (;;) {
            DrawFields(0);
            field_ = 0;
            Select(true);
            if (!Keys()) return false;
            if (Check()) return true;
        }
    }

  private:
    std::string Path(std::string_view name) const {
        return cataloguer_.config.catalogDirectory + std::string(name);
    }

    void DrawLabels() {
        ClearWorkWindow(cataloguer_);
        MenuTitle(cataloguer_, 4, 1,
                  " * * *   I M P O R T   C O M M E N T   F I L E   S E T T I N G S   * * * ");
        WriteIn(cataloguer_, 15, 3, cataloguer_.config.colourPrompt, "Filename For Settings:");
        WriteIn(cataloguer_, 2, 5, cataloguer_.config.colourPrompt,
                "Filename With Comments To Be Added:");
        for (int n = 0; n < 8; ++n) {
            const Label& label = kColumnLabels[n];
            WriteIn(cataloguer_, label.column, kRows[n + 2], cataloguer_.config.colourPrompt,
                    std::string(label.start) + " Position of " + std::string(label.what));
        }
        ListHelpLine(cataloguer_,
                     std::string(" Select Field: ") + "\x18 \x19" +
                         "  Change Field: Type New Value  Abort: <Esc>  Proceed: <F10>");
    }

    std::string FieldText(int field) const {
        if (field == 0) return Fit(cataloguer_.comments.importSettingsName, 12);
        if (field == 1) return Fit(s_.textFileName.view(), 40);
        // Column fields show the stored number right-aligned in 3 characters; field - 2 maps
        // fields 2 to 9 onto columns 0 to 7.
        return RightAligned(s_.columns[field - 2], 3);
    }

    void DrawField(int field, bool selected) {
        if (selected)
            SetReverse(cataloguer_, cataloguer_.config.colourList);
        else
            SetColours(cataloguer_, cataloguer_.config.colourList,
                       cataloguer_.config.colourBackground);
        WriteAt(cataloguer_, kFieldColumn, kRows[field], FieldText(field));
    }

    void DrawFields(int from) {
        for (int field = from; field < kFields; ++field) DrawField(field, false);
    }

    void Select(bool on) {
        DrawField(field_, on);
        if (!on) return;
        cataloguer_.services.screen.GotoXY(kFieldColumn, kRows[field_]);
        NormalCursor(cataloguer_);
    }

    void MoveTo(int field) {
        Select(false);
        // Wraps around: Up from field 0 goes to field 9, and Down or Enter from field 9 goes back
        // to 0.
        field_ = (field + kFields) % kFields;
        Select(true);
    }

    // False after Esc, true after F10.
    bool Keys() {
        for (;;) {
            const dos::Key key = ReadKey(cataloguer_);
            if (key.extended) {
                if (key.ch == dos::keys::kUp) MoveTo(field_ - 1);
                if (key.ch == dos::keys::kDown) MoveTo(field_ + 1);
                // Right edits the field with no first key; on a number field Edit returns at once,
                // because only a digit can start one.
                if (key.ch == dos::keys::kRight) Edit(0);
                if (key.ch == dos::keys::kF10) {
                    HideCursor(cataloguer_);
                    if (changed_) Save(cataloguer_.comments.importSettingsName);
                    return true;
                }
                continue;
            }
            if (key.ch == dos::keys::kEnter) MoveTo(field_ + 1);
            if (key.ch >= 32 && key.ch <= 126) Edit(key.ch);
            if (key.ch == dos::keys::kEsc) {
                HideCursor(cataloguer_);
                // Esc also saves pending changes, so edits are kept even when the import is
                // abandoned.
                if (changed_) Save(cataloguer_.comments.importSettingsName);
                return false;
            }
        }
    }

    // Edits the selected field with the first key typed (0: none).
    void Edit(std::uint8_t first) {
        const bool number = field_ >= 2;
        // Number fields open only on a digit and start empty, so the typed digits become the new
        // value; text fields start with their current trimmed text.
        if (number && !(first >= '0' && first <= '9')) return;
        EditField field;
        field.column = kFieldColumn;
        field.row = kRows[field_];
        field.maxLength = field_ == 0 ? 12 : field_ == 1 ? 40 : 3;
        field.arrowsEnd = true;
        field.upperCase = !number;
        field.digitsOnly = number;
        const std::string initial = number ? std::string() : Trim(FieldText(field_));
        const EditResult result = EditLine(cataloguer_, field, initial, first);
        if (result.escaped) return Select(true);
        // Naming another settings file does not mark the settings as changed; TakeSettingsName
        // reads or saves at once.
        if (field_ == 0) {
            TakeSettingsName(result.text);
        } else if (field_ == 1) {
            s_.textFileName.assign(result.text);
            changed_ = true;
        } else {
            // An empty entry stores 0 (field unused), and values above 255 are stored as 255, the
            // most a column byte holds.
            const int value = result.text.empty() ? 0 : std::stoi(result.text);
            s_.columns[field_ - 2] = static_cast<std::uint8_t>(std::min(value, 255));
            changed_ = true;
        }
        MoveTo(field_ + 1);
    }

    void TakeSettingsName(const std::string& typed) {
        const std::string name = Trim(typed);
        if (name.empty()) {
            DrawField(0, false);
            return Transient(51, 3, "Cannot Be Blank");
        }
        cataloguer_.comments.importSettingsName = name;
        DrawField(0, false);
        WriteIn(cataloguer_, kMessageColumn, 3, cataloguer_.config.colourPrompt,
                "Read or Save This File? ");
        SetColours(cataloguer_, cataloguer_.config.colourMessage + 16,
                   cataloguer_.config.colourBackground);
        cataloguer_.services.screen.Write("<R/S>");
        for (;;) {
            const dos::Key key = ReadKey(cataloguer_);
            if (key.extended) continue;
            const std::uint8_t ch = UpperKey(key.ch);
            if (ch != 'R' && ch != 'S' && ch != dos::keys::kEsc) continue;
            // Clears the 29 characters of the question and its "<R/S>"; Esc clears it and keeps
            // the current settings.
            Blank(kMessageColumn, 3, 29);
            if (ch == 'R') Read(false);
            if (ch == 'S') Save(name);
            break;
        }
        // Field 0 is already drawn; the rest are redrawn because a read may have replaced them.
        DrawFields(1);
    }

    void Blank(int column, int row, int length) {
        SetColours(cataloguer_, 7, cataloguer_.config.colourBackground);
        WriteAt(cataloguer_, column, row, Repeat(length, ' '));
    }

    // A message that stays for two seconds.
    void Transient(int column, int row, std::string_view text) {
        WriteIn(cataloguer_, column, row, cataloguer_.config.colourMessage + 16, text);
        Beep(cataloguer_, 1000, 250);
        Pause(cataloguer_, 2000);
        Blank(column, row, static_cast<int>(text.size()));
    }

    bool Ask(int column, std::string_view question) {
        WriteIn(cataloguer_, column, 3, cataloguer_.config.colourPrompt, question);
        Beep(cataloguer_, 800, 250);
        return AskYesNo(cataloguer_, cataloguer_.config.colourPrompt,
                        cataloguer_.config.colourMessage, false);
    }

    void Read(bool offerToCreate) {
        // Starts from empty settings; each failure below replaces them with the defaults, and
        // changed_ is reset at the end whatever happened.
        s_ = ImportSettings{};
        dos::File file;
        if (cataloguer_.services.dos.Open(
                Path(cataloguer_.comments.importSettingsName), dos::OpenMode::kRead,
                static_cast<std::int32_t>(kImportSettingsSize), file) == dos::kOk) {
            std::array<std::uint8_t, kImportSettingsSize> bytes{};
            std::int32_t done = 0;
            // The file is opened with 128-byte records, so one record is the whole settings block;
            // a shorter file leaves done below 1 and counts as a read error.
            const bool read = file.Read(bytes.data(), 1, done) == dos::kOk && done == 1;
            file.Close();
            if (!read) {
                Transient(kMessageColumn, 3, "Error Reading File.");
                s_ = DefaultImportSettings();
            } else {
                s_ = DecodeImportSettings(bytes);
                if (!s_.Valid()) {
                    Transient(kMessageColumn, 3, "Not A Valid Settings File.");
                    s_ = DefaultImportSettings();
                }
            }
        } else if (offerToCreate) {
            s_ = DefaultImportSettings();
            WriteIn(cataloguer_, kFieldColumn, 3, cataloguer_.config.colourPrompt, "Can't Find ");
            SetColours(cataloguer_, cataloguer_.config.colourMessage,
                       cataloguer_.config.colourBackground);
            cataloguer_.services.screen.Write(cataloguer_.comments.importSettingsName);
            SetColours(cataloguer_, cataloguer_.config.colourPrompt,
                       cataloguer_.config.colourBackground);
            cataloguer_.services.screen.Write(". Create it? ");
            Beep(cataloguer_, 800, 250);
            const bool create = AskYesNo(cataloguer_, cataloguer_.config.colourPrompt,
                                         cataloguer_.config.colourMessage, false);
            // The line to the window's edge (the question may reach it).
            Blank(kFieldColumn, 3, 78 - kFieldColumn + 1);
            if (create) Save(cataloguer_.comments.importSettingsName);
        } else {
            Transient(kMessageColumn, 3, "Error Reading File.");
            s_ = DefaultImportSettings();
        }
        changed_ = false;
    }

    void Save(const std::string& name) {
        const std::string path = Path(name);
        dos::File file;
        // Opened only to learn whether the file exists. A yes overwrites it; a no leaves changed_
        // set, so a later Esc or F10 offers the save again.
        if (cataloguer_.services.dos.Open(path, dos::OpenMode::kRead, 1, file) == dos::kOk) {
            file.Close();
            const bool overwrite = Ask(kMessageColumn, "File Exists. Save It? ");
            Blank(kMessageColumn, 3, 27);
            if (!overwrite) return;
        }
        std::array<std::uint8_t, kImportSettingsSize> bytes{};
        EncodeImportSettings(s_, bytes);
        // Through a work file and an atomic replace, so a failure keeps the old file whole.
        // A file the disk refuses to make cannot be saved; a fault on the way is an error.
        switch (dos::WriteWholeFile(cataloguer_.services.dos, path, bytes)) {
            case dos::kOk:
                break;
            // These faults still clear changed_, so the save is not offered again; any other error
            // returns with changed_ still set.
            case dos::kWriteFault:
            case dos::kReadFault:
            case dos::kDiskFull:
                Transient(kMessageColumn, 3, "Error Saving File.");
                break;
            default:
                return Transient(kMessageColumn, 3, "Unable To Save File.");
        }
        changed_ = false;
    }

    // The checks before the import; the first failure is shown and false returned.
    bool Check() {
        // Checked in order: the text file name, then the name start, then the comment start, then
        // the column order; each message goes on the row of the field at fault.
        if (Trim(s_.textFileName.view()).empty()) {
            // Padded with spaces, so the blank after the pause also covers the text file name
            // shown in the field.
            Transient(kFieldColumn, 5, "Filename Cannot Be Blank                ");
            return false;
        }
        if (s_.First(kNameColumns) == 0) {
            Transient(42, 7, "Cannot Be Zero");
            return false;
        }
        if (s_.First(kCommentColumns) == 0) {
            Transient(42, 16, "Cannot Be Zero");
            return false;
        }
        for (int pair = 0; pair < 4; ++pair) {
            // Pairs are name, subdirectory, volume and comment, and the message goes on the row of
            // the ending column. A pair left at 0 and 0 passes. With first 14 and last 10, the
            // message reads "Must Be At Least" followed by 14 right-aligned in 3 characters.
            const int first = s_.First(2 * pair), last = s_.Last(2 * pair);
            if (last < first) {
                Transient(42, kRows[2 * pair + 3], "Must Be At Least " + RightAligned(first, 3));
                return false;
            }
        }
        return true;
    }

    Cataloguer& cataloguer_;
    ImportSettings& s_;
    bool changed_ = false;
    int field_ = 0;
};

}  // namespace

bool ImportSettingsScreen(Cataloguer& cataloguer, ImportSettings& settings) {
    // Edits `settings` in place; true means F10 with settings that passed the checks.
    return SettingsScreen(cataloguer, settings).Run();
}

}  // namespace voltary
