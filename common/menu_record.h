#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/lptext.h"

namespace voltary {

// A text field of the menu file: a length byte and 20 characters (code page 437).
using MenuText = LpText<20>;

// One record of qm's menu file "qm.ini", which qmsetup edits: a menu's title, its entry
// names and command strings, and in the first record qm's sort order and command-area
// colours (in the other records those three bytes are only carried along).
struct MenuRecord {
    MenuText title;
    std::array<MenuText, 11> names;  // entries 1 to 10 and the slot where qm shows "Exit"
    std::array<MenuText, 10> commands;
    std::uint8_t sortOrder = 0;
    std::uint8_t textColour = 0;
    std::uint8_t backgroundColour = 0;
};

inline constexpr std::size_t kMenuTextSize = 21;
inline constexpr std::size_t kMenuRecordSize = 465;
inline constexpr int kMenuRecords = 10;
static_assert(kMenuTextSize * 22 + 3 == kMenuRecordSize);

// Decodes the fields that lie wholly within `in` (a file may end inside a record); the
// others keep their values.
void DecodeMenuRecord(std::span<const std::uint8_t> in, MenuRecord& record);
void EncodeMenuRecord(const MenuRecord& record, std::span<std::uint8_t, kMenuRecordSize> out);

}  // namespace voltary
