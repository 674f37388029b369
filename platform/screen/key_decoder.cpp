#include "platform/screen/key_decoder.h"

#include <array>
#include <vector>

#include "platform/screen/cp437.h"

namespace dos {
namespace {

constexpr std::uint8_t kEscByte = 0x1B;

// Scan codes of the keys of a US layout, by the character they type (shifted or not).
std::uint8_t ScanOfPrintable(std::uint8_t ch) {
    static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr std::uint8_t kFirst[] = {16, 30, 44};
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<std::uint8_t>(ch - 'A' + 'a');
    for (int r = 0; r < 3; ++r) {
        const auto at = kRows[r].find(static_cast<char>(ch));
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(kFirst[r] + at);
    }
    static constexpr std::string_view kDigits = "1234567890", kShifted = "!@#$%^&*()";
    if (auto at = kDigits.find(static_cast<char>(ch)); at != std::string_view::npos) {
        return static_cast<std::uint8_t>(2 + at);
    }
    if (auto at = kShifted.find(static_cast<char>(ch)); at != std::string_view::npos) {
        return static_cast<std::uint8_t>(2 + at);
    }
    switch (ch) {
        case '-':
        case '_':
            return 12;
        case '=':
        case '+':
            return 13;
        case '[':
        case '{':
            return 26;
        case ']':
        case '}':
            return 27;
        case ';':
        case ':':
            return 39;
        case '\'':
        case '"':
            return 40;
        case '`':
        case '~':
            return 41;
        case '\\':
        case '|':
            return 43;
        case ',':
        case '<':
            return 51;
        case '.':
        case '>':
            return 52;
        case '/':
        case '?':
            return 53;
        case ' ':
            return 57;
        default:
            return 0;
    }
}

// Keys that come as sequences, and what the PC gives for them plain, with Shift, with
// Ctrl and with Alt.
enum Base { kUpK, kDownK, kLeftK, kRightK, kHomeK, kEndK, kPgUpK, kPgDnK, kInsK, kDelK, kF1K };

std::uint8_t PcCode(int base, int modifiers) {
    struct Codes {
        std::uint8_t plain, shift, ctrl, alt;
    };
    static constexpr std::array<Codes, kF1K> kCursor = {{
        {keys::kUp, keys::kUp, 141, 152},
        {keys::kDown, keys::kDown, 145, 160},
        {keys::kLeft, keys::kLeft, 115, 155},
        {keys::kRight, keys::kRight, 116, 157},
        {keys::kHome, keys::kHome, 119, 151},
        {keys::kEnd, keys::kEnd, keys::kCtrlEnd, 159},
        {keys::kPgUp, keys::kPgUp, 132, 153},
        {keys::kPgDn, keys::kPgDn, 118, 161},
        {keys::kIns, keys::kIns, 146, 162},
        {keys::kDel, keys::kDel, 147, 163},
    }};
    Codes codes{};
    if (base < kF1K) {
        codes = kCursor[base];
    } else if (base < kF1K + 10) {
        const auto n = static_cast<std::uint8_t>(base - kF1K);
        codes = {static_cast<std::uint8_t>(keys::kF1 + n), static_cast<std::uint8_t>(84 + n),
                 static_cast<std::uint8_t>(94 + n), static_cast<std::uint8_t>(104 + n)};
    } else {
        const auto n = static_cast<std::uint8_t>(base - kF1K - 10);
        codes = {static_cast<std::uint8_t>(133 + n), static_cast<std::uint8_t>(135 + n),
                 static_cast<std::uint8_t>(137 + n), static_cast<std::uint8_t>(139 + n)};
    }
    // The terminal's modifier parameter is 1 + Shift 1 + Alt 2 + Ctrl 4 (+ Meta 8).
    const int bits = modifiers > 1 ? modifiers - 1 : 0;
    if (bits & 4) return codes.ctrl;
    if (bits & (2 | 8)) return codes.alt;
    if (bits & 1) return codes.shift;
    return codes.plain;
}

// The number of a "CSI n ~" key: Home, Ins, Del, End, PgUp, PgDn (1-8, rxvt's 7 and 8 as
// well) and F1-F12 (11-24).
int TildeBase(int n) {
    switch (n) {
        case 1:
        case 7:
            return kHomeK;
        case 2:
            return kInsK;
        case 3:
            return kDelK;
        case 4:
        case 8:
            return kEndK;
        case 5:
            return kPgUpK;
        case 6:
            return kPgDnK;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return kF1K + (n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return kF1K + 5 + (n - 17);
        case 23:
        case 24:
            return kF1K + 10 + (n - 23);
        default:
            return -1;
    }
}

int LetterBase(char final) {
    switch (final) {
        case 'A':
            return kUpK;
        case 'B':
            return kDownK;
        case 'C':
            return kRightK;
        case 'D':
            return kLeftK;
        case 'H':
            return kHomeK;
        case 'F':
            return kEndK;
        case 'P':
            return kF1K;
        case 'Q':
            return kF1K + 1;
        case 'R':
            return kF1K + 2;
        case 'S':
            return kF1K + 3;
        default:
            return -1;
    }
}

// Parameters "1;5" as numbers; an empty field counts as 1. Private forms ("?", "<", ">")
// belong to reports and mice, not keys.
bool ParseParameters(std::string_view text, std::vector<int>& out) {
    out.clear();
    int value = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 9999) return false;
        } else if (c == ';') {
            out.push_back(value < 0 ? 1 : value);
            value = -1;
        } else {
            return false;
        }
    }
    if (value >= 0 || !out.empty()) out.push_back(value < 0 ? 1 : value);
    return true;
}

// The key of a complete sequence ESC <introducer> <parameters> <final>; nothing for
// sequences that stand for no PC key.
std::optional<Key> LookUp(char introducer, std::string_view parameterText, char final) {
    std::vector<int> p;
    if (!ParseParameters(parameterText, p)) return std::nullopt;
    const int first = p.empty() ? 1 : p[0];
    // xterm puts the modifier second ("1;5A"); older forms put it alone ("5A", "O5P").
    const int modifiers =
        p.size() >= 2 ? p[1] : (p.size() == 1 && LetterBase(final) >= 0 ? first : 1);

    if (introducer == '[' && (final == '~' || final == '^' || final == '$' || final == '@')) {
        const int base = TildeBase(first);
        if (base < 0) return std::nullopt;
        int mods = p.size() >= 2 ? p[1] : 1;
        if (final == '^') mods = 5;  // rxvt: Ctrl
        if (final == '$') mods = 2;  // rxvt: Shift
        if (final == '@') mods = 6;  // rxvt: Ctrl-Shift
        return Extended(PcCode(base, mods));
    }
    if (const int base = LetterBase(final); base >= 0) return Extended(PcCode(base, modifiers));
    if (introducer == '[' && final == 'Z') return Extended(15);  // Shift-Tab
    if (final >= 'a' && final <= 'd') {
        // rxvt: Shift-arrows as "CSI a", Ctrl-arrows as "SS3 a".
        const int base = final == 'a'   ? kUpK
                         : final == 'b' ? kDownK
                         : final == 'c' ? kRightK
                                        : kLeftK;
        return Extended(PcCode(base, introducer == 'O' ? 5 : 2));
    }
    if (introducer == 'O') {
        // The keypad in application mode.
        if (final == 'M') return PlainKey(13);
        static constexpr std::string_view kPadFinals = "jklmnopqrstuvwxyX";
        static constexpr std::string_view kPadChars = "*+,-./0123456789=";
        if (auto at = kPadFinals.find(final); at != std::string_view::npos) {
            return PlainKey(static_cast<std::uint8_t>(kPadChars[at]));
        }
    }
    return std::nullopt;
}

constexpr std::size_t kLongestSequence = 16;

}  // namespace

Key PlainKey(std::uint8_t ch) {
    std::uint8_t scan = 0;
    if (ch == 8 || ch == 0x7F) {
        scan = 14;
    } else if (ch == 9) {
        scan = 15;
    } else if (ch == 13) {
        scan = 28;
    } else if (ch == kEscByte) {
        scan = 1;
    } else if (ch >= 1 && ch <= 26) {
        scan = ScanOfPrintable(static_cast<std::uint8_t>('a' + ch - 1));
    } else if (ch >= 0x20 && ch < 0x7F) {
        scan = ScanOfPrintable(ch);
    }
    return Key{ch, false, scan};
}

std::optional<Key> AltKey(std::uint8_t ch) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return Extended(ScanOfPrintable(ch));
    if (ch >= '1' && ch <= '9') return Extended(static_cast<std::uint8_t>(keys::kAlt1 + ch - '1'));
    if (ch == '0') return Extended(129);
    if (ch == '-') return Extended(130);
    if (ch == '=') return Extended(131);
    return std::nullopt;
}

void KeyDecoder::Feed(std::string_view bytes) {
    held_.append(bytes);
    Decode(false);
}

void KeyDecoder::Timeout() {
    Decode(true);
}

std::optional<Key> KeyDecoder::Next() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::Clear() {
    held_.clear();
    keys_.clear();
}

void KeyDecoder::Decode(bool timedOut) {
    while (!held_.empty()) {
        const std::size_t used = DecodeOne(timedOut);
        if (used == 0) break;
        held_.erase(0, used);
    }
}

// Decodes the key at the front of the held bytes. Returns the bytes it used, or 0 when
// they may still be the start of something longer.
std::size_t KeyDecoder::DecodeOne(bool timedOut) {
    const auto byte = static_cast<std::uint8_t>(held_[0]);
    if (byte == kEscByte) return DecodeEscape(timedOut);
    if (byte >= 0x80) return DecodeUtf8Char(timedOut);
    if (byte == '\r' || byte == '\n') {
        keys_.push_back(PlainKey(13));
    } else if (byte == 0x7F || byte == 0x08) {
        keys_.push_back(PlainKey(8));
    } else if (byte == 0) {
        keys_.push_back(Extended(3));  // Ctrl-@, as the PC gives it
    } else {
        keys_.push_back(PlainKey(byte));
    }
    return 1;
}

std::size_t KeyDecoder::DecodeEscape(bool timedOut) {
    if (held_.size() == 1) {
        if (!timedOut) return 0;
        keys_.push_back(PlainKey(kEscByte));
        return 1;
    }
    const char next = held_[1];
    if (next == '[') {
        if (held_.size() >= 3 && held_[2] == '[') {
            // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
            if (held_.size() == 3) return timedOut ? held_.size() : 0;
            const char final = held_[3];
            if (final >= 'A' && final <= 'E')
                keys_.push_back(Extended(PcCode(kF1K + (final - 'A'), 1)));
            return 4;
        }
        return DecodeSequence(2, '[', timedOut);
    }
    if (next == 'O') {
        if (held_.size() == 2 && timedOut) {
            keys_.push_back(*AltKey('O'));
            return 2;
        }
        return DecodeSequence(2, 'O', timedOut);
    }
    const auto second = static_cast<std::uint8_t>(next);
    if (auto alt = AltKey(second)) {
        keys_.push_back(*alt);
        return 2;
    }
    if (second == 0x7F || second == 0x08) {
        keys_.push_back(Extended(14));  // Alt-Backspace
        return 2;
    }
    // Esc followed by a key that has no Alt form: both keys as they are.
    keys_.push_back(PlainKey(kEscByte));
    return 1;
}

// A sequence ESC <introducer> <parameters> <final> starting with parameters at `start`.
std::size_t KeyDecoder::DecodeSequence(std::size_t start, char introducer, bool timedOut) {
    std::size_t i = start;
    while (i < held_.size()) {
        const auto c = static_cast<std::uint8_t>(held_[i]);
        const bool parameter = c >= 0x30 && c <= 0x3F;
        const bool intermediate = c >= 0x20 && c <= 0x2F && c != '$';
        if (!parameter && !intermediate) break;
        if (++i - start > kLongestSequence) return i;  // runaway: drop it
    }
    if (i == held_.size()) {
        if (!timedOut) return 0;
        if (i == start) {
            // "ESC [" and nothing more: the user typed Esc and then '['.
            keys_.push_back(PlainKey(kEscByte));
            return 1;
        }
        return i;  // a sequence cut short stands for nothing
    }
    const char final = held_[i];
    const auto finalByte = static_cast<std::uint8_t>(final);
    if (finalByte < 0x24 || finalByte > 0x7E) return i;  // not a sequence after all
    const std::string_view parameters(held_.data() + start, i - start);
    if (auto key = LookUp(introducer, parameters, final)) keys_.push_back(*key);
    return i + 1;
}

std::size_t KeyDecoder::DecodeUtf8Char(bool timedOut) {
    char32_t ch = 0;
    const int used = DecodeUtf8(held_, ch);
    if (used == 0) return timedOut ? held_.size() : 0;
    if (used < 0) return 1;  // not UTF-8: dropped
    if (auto byte = UnicodeToCp437(ch); byte && *byte >= 0x80) keys_.push_back(PlainKey(*byte));
    return static_cast<std::size_t>(used);
}

}  // namespace dos
