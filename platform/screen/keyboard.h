#pragma once

#include <cstdint>

namespace dos {

// A key as a PC keyboard gives it: for ordinary keys the character (Enter 13, Esc 27,
// Backspace 8) with the extended flag off; for extended keys the flag on and the
// character is the scan code (F1 59 ... F10 68, Home 71, Up 72, PgUp 73, Left 75,
// Right 77, End 79, Down 80, PgDn 81, Ins 82, Del 83, Ctrl-End 117, Alt-1..Alt-9
// 120-128, Alt-letters by their scan codes). `scan` is the scan code of every key where
// one is known (0 otherwise).
struct Key {
    std::uint8_t ch = 0;
    bool extended = false;
    std::uint8_t scan = 0;
    bool operator==(const Key& other) const { return ch == other.ch && extended == other.extended; }
};

inline Key Plain(std::uint8_t ch) {
    return Key{ch, false, 0};
}
inline Key Extended(std::uint8_t scan) {
    return Key{scan, true, scan};
}

// The characters of the ordinary keys that the programs act on, and the scan codes of the
// extended keys: the one place where these numbers are written.
namespace keys {
inline constexpr std::uint8_t kEnter = 13, kEsc = 27, kBackspace = 8, kTab = 9;
inline constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64;
inline constexpr std::uint8_t kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr std::uint8_t kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr std::uint8_t kCtrlEnd = 117, kAlt1 = 120, kAlt9 = 128;
inline constexpr std::uint8_t kCtrlF4 = 97;
inline constexpr std::uint8_t kAltQ = 16, kAltR = 19, kAltT = 20, kAltU = 22, kAltA = 30;
inline constexpr std::uint8_t kAltS = 31, kAltD = 32, kAltF = 33, kAltX = 45, kAltC = 46;
inline constexpr std::uint8_t kAltV = 47, kAltB = 48, kAltM = 50;
}  // namespace keys

// Key input. The front end that shows the screen also reads the keys, so both calls show
// the screen as it stands before they look for a key.
class Keyboard {
  public:
    virtual ~Keyboard() = default;
    virtual Key ReadKey() = 0;      // waits for one key
    virtual bool KeyPressed() = 0;  // true when a key is waiting; takes none
};

}  // namespace dos
