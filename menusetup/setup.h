#pragma once

#include <string>
#include <string_view>

#include "menusetup/setup_file.h"
#include "platform/services.h"

namespace qmsetup {

inline constexpr char kMissingFile[] = "QM.INI skall ligga i roten på disketten!";
inline constexpr char kHowToCreate[] = "qmsetup /NEW skapar en ny QM.INI i roten.";

// The editor's state: the records and what the two screens have selected and set.
struct Setup {
    explicit Setup(const dos::Services& services) : services(services) {}

    dos::Services services;
    SetupRecords records{};
    bool monochrome = false;
    int menu = 1;   // 1 to 10
    int entry = 1;  // 1 to 10
    int textColour = 0;
    int backgroundColour = 0;
    std::string sortWord;             // "Name", "Ext ", "Size", "Date" (or "Ext")
    dos::Error saveError = dos::kOk;  // how the save failed, if it did
};

// UTF-8 source text as code page 437.
std::string Cp(std::string_view text);

// After the file is loaded: the menu screen, the settings screen, the save. Returns the
// exit code: 0, or 1 when the save failed (the old qm.ini is then in place).
int RunSetup(Setup& setup);
// The line left on the terminal after a failed save (UTF-8).
std::string SaveFailedText(dos::Error error);

void MenuScreen(Setup& setup);
void SettingsScreen(Setup& setup);
// Records the settings in record 1 and writes qm.ini; a failure is kept in saveError.
void Save(Setup& setup);

enum class Pick { kOther, kEnter, kEsc };

// Up and Down move `selected` within 1 to `last`; Enter and Esc are told to the caller.
Pick Navigate(const dos::Key& key, int& selected, int last);

// A line typed at the cursor, at most `maxLength` characters; Esc gives up (empty).
std::string ReadAnswer(Setup& setup, std::size_t maxLength);

}  // namespace qmsetup
