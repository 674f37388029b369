#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/drives/dos.h"

namespace qm {

// A text field of the menu file: a length byte and 20 character bytes (code page 437), of
// which the first `length` count.
struct MenuText {
    std::uint8_t length = 0;
    std::array<std::uint8_t, 20> chars{};

    // The counted characters; a length byte above 20 counts as 20.
    std::string Text() const;
    void Set(std::string_view text);
};

// One record of "qm.ini": a menu's title, its entry names and command strings, and in the
// first record the shell's sort order and command-area colours.
struct MenuRecord {
    MenuText title;
    std::array<MenuText, 11> names;  // entries 1 to 10 and the slot that shows "Exit"
    std::array<MenuText, 10> commands;
    std::uint8_t sortOrder = 0;
    std::uint8_t textColour = 0;
    std::uint8_t backgroundColour = 0;
};

inline constexpr std::size_t kMenuTextSize = 21;
inline constexpr std::size_t kMenuRecordSize = 465;
inline constexpr int kMenuRecords = 10;
static_assert(kMenuTextSize * 22 + 3 == kMenuRecordSize);

// Decodes the fields of a record that lie wholly within the first `available` bytes; the
// others keep their values.
void DecodeMenuRecord(const std::uint8_t* bytes, std::size_t available, MenuRecord& record);

// Reads "qm.ini" from the current directory into records 1 to 10. A missing, unreadable
// or short file is no error: what could not be read stays as it was. False when there is
// no file to read.
bool LoadMenuFile(dos::Dos& dos, std::array<MenuRecord, 11>& menus);

}  // namespace qm
