/*
 * Checks KeyDecoder, which turns terminal bytes into keys: extended keys with their code in both
 * ch and scan, and plain keys with a code page 437 character and a scan code. Bytes go in through
 * Feed and keys come out through Next until it gives nothing; Timeout tells the decoder that the
 * escape delay has run out, which settles a pending Esc or partial sequence. The table cases are
 * run twice, once with the bytes fed at once and once byte by byte, so a sequence split across
 * reads must decode the same way.
 */
#include "platform/screen/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dos {
namespace {

// Mirrors the three fields of Key so that table rows can be written as brace lists; both Describe
// overloads render the same text for failure messages.
struct Expect {
    std::uint8_t ch;
    bool extended;
    std::uint8_t scan;
};

std::string Describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& k : keys) {
        text += "(" + std::to_string(k.ch) + (k.extended ? " ext " : " ") + std::to_string(k.scan) +
                ")";
    }
    return text;
}

std::string Describe(const std::vector<Expect>& keys) {
    std::vector<Key> asKeys;
    for (const Expect& e : keys) asKeys.push_back(Key{e.ch, e.extended, e.scan});
    return Describe(asKeys);
}

// Next returns an empty optional once no complete key is ready, which ends the loop.
std::vector<Key> Drain(KeyDecoder& decoder) {
    std::vector<Key> keys;
    while (auto key = decoder.Next()) keys.push_back(*key);
    return keys;
}

// Feeds the bytes at once, or one byte at a time (a sequence split across reads), and
// then lets the escape delay run out.
std::vector<Key> Decode(const std::string& bytes, bool byteByByte) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    // Keys are drained after every byte, so a key that completes early comes out before the later
    // bytes arrive.
    if (byteByByte) {
        for (char b : bytes) {
            decoder.Feed(std::string(1, b));
            for (const Key& k : Drain(decoder)) keys.push_back(k);
        }
    } else {
        decoder.Feed(bytes);
    }
    // The delay always runs out at the end, and Waiting must then be false: nothing may stay
    // buffered after a timeout.
    decoder.Timeout();
    for (const Key& k : Drain(decoder)) keys.push_back(k);
    EXPECT_FALSE(decoder.Waiting());
    return keys;
}

// Extended keys hold their code in both ch and scan, e.g. Ext(72) is {72, true, 72}.
Expect Ext(std::uint8_t code) {
    return {code, true, code};
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<Expect> keys;
};

// Built once on first use. The cases show how the rows are built: modifiers the decoder does not
// tell apart fold into the plain key (Shift-Up is 72, keypad Enter is plain Enter); an unknown
// tilde code or a mouse report yields no key, yet the byte after it still decodes; UTF-8 with no
// code page 437 byte, and bytes that are not UTF-8, are dropped; and Esc followed by a byte that
// neither starts a sequence nor makes an Alt key yields Esc and then that byte.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // xterm, normal and application cursor mode
        {"xterm Up", "\x1b[A", {Ext(72)}},
        {"xterm Down", "\x1b[B", {Ext(80)}},
        {"xterm Right", "\x1b[C", {Ext(77)}},
        {"xterm Left", "\x1b[D", {Ext(75)}},
        {"xterm Home", "\x1b[H", {Ext(71)}},
        {"xterm End", "\x1b[F", {Ext(79)}},
        {"app Up", "\x1bOA", {Ext(72)}},
        {"app Down", "\x1bOB", {Ext(80)}},
        {"app Right", "\x1bOC", {Ext(77)}},
        {"app Left", "\x1bOD", {Ext(75)}},
        {"app Home", "\x1bOH", {Ext(71)}},
        {"app End", "\x1bOF", {Ext(79)}},
        {"Ins", "\x1b[2~", {Ext(82)}},
        {"Del", "\x1b[3~", {Ext(83)}},
        {"PgUp", "\x1b[5~", {Ext(73)}},
        {"PgDn", "\x1b[6~", {Ext(81)}},
        {"F1", "\x1bOP", {Ext(59)}},
        {"F2", "\x1bOQ", {Ext(60)}},
        {"F3", "\x1bOR", {Ext(61)}},
        {"F4", "\x1bOS", {Ext(62)}},
        {"F5", "\x1b[15~", {Ext(63)}},
        {"F6", "\x1b[17~", {Ext(64)}},
        {"F7", "\x1b[18~", {Ext(65)}},
        {"F8", "\x1b[19~", {Ext(66)}},
        {"F9", "\x1b[20~", {Ext(67)}},
        {"F10", "\x1b[21~", {Ext(68)}},
        {"F11", "\x1b[23~", {Ext(133)}},
        {"F12", "\x1b[24~", {Ext(134)}},
        {"old xterm F1", "\x1b[11~", {Ext(59)}},
        {"old xterm F4", "\x1b[14~", {Ext(62)}},
        // modifiers
        {"Ctrl-End", "\x1b[1;5F", {Ext(117)}},
        {"Ctrl-End tilde", "\x1b[4;5~", {Ext(117)}},
        {"Ctrl-End rxvt", "\x1b[8^", {Ext(117)}},
        {"Ctrl-Home", "\x1b[1;5H", {Ext(119)}},
        {"Ctrl-Left", "\x1b[1;5D", {Ext(115)}},
        {"Ctrl-Right", "\x1b[1;5C", {Ext(116)}},
        {"Ctrl-Left rxvt", "\x1bOd", {Ext(115)}},
        {"Ctrl-PgUp", "\x1b[5;5~", {Ext(132)}},
        {"Ctrl-PgDn", "\x1b[6;5~", {Ext(118)}},
        {"Shift-Up", "\x1b[1;2A", {Ext(72)}},
        {"Alt-Up", "\x1b[1;3A", {Ext(152)}},
        {"Shift-F1", "\x1b[1;2P", {Ext(84)}},
        {"Ctrl-F1", "\x1b[1;5P", {Ext(94)}},
        {"Ctrl-F1 old", "\x1bO5P", {Ext(94)}},
        {"Alt-F1", "\x1b[1;3P", {Ext(104)}},
        {"Shift-F5", "\x1b[15;2~", {Ext(88)}},
        {"Alt-F10", "\x1b[21;3~", {Ext(113)}},
        {"Shift-Tab", "\x1b[Z", {Ext(15)}},
        // tmux/screen and the Linux console
        {"tmux Home", "\x1b[1~", {Ext(71)}},
        {"tmux End", "\x1b[4~", {Ext(79)}},
        {"rxvt Home", "\x1b[7~", {Ext(71)}},
        {"rxvt End", "\x1b[8~", {Ext(79)}},
        {"linux F1", "\x1b[[A", {Ext(59)}},
        {"linux F2", "\x1b[[B", {Ext(60)}},
        {"linux F3", "\x1b[[C", {Ext(61)}},
        {"linux F4", "\x1b[[D", {Ext(62)}},
        {"linux F5", "\x1b[[E", {Ext(63)}},
        // Alt as an Esc prefix
        {"Alt-X", "\x1bx", {Ext(45)}},
        {"Alt-Shift-X", "\x1bX", {Ext(45)}},
        {"Alt-1",
         "\x1b"
         "1",
         {Ext(120)}},
        {"Alt-9",
         "\x1b"
         "9",
         {Ext(128)}},
        {"Alt-0",
         "\x1b"
         "0",
         {Ext(129)}},
        {"Alt-O alone", "\x1bO", {Ext(24)}},
        {"Esc Esc Up", "\x1b\x1b[A", {{27, false, 1}, Ext(72)}},
        {"lone Esc", "\x1b", {{27, false, 1}}},
        {"Esc then [", "\x1b[", {{27, false, 1}, {'[', false, 26}}},
        {"Esc then comma", "\x1b,", {{27, false, 1}, {',', false, 51}}},
        // plain keys
        {"Enter CR", "\r", {{13, false, 28}}},
        {"Enter LF", "\n", {{13, false, 28}}},
        {"Backspace DEL", "\x7f", {{8, false, 14}}},
        {"Backspace BS", "\b", {{8, false, 14}}},
        {"Tab", "\t", {{9, false, 15}}},
        {"Ctrl-X", "\x18", {{24, false, 45}}},
        {"letters", "aZ", {{'a', false, 30}, {'Z', false, 44}}},
        {"digit, blank, plus", "5 +", {{'5', false, 6}, {' ', false, 57}, {'+', false, 13}}},
        {"keys around a sequence", "a\x1b[Bb", {{'a', false, 30}, Ext(80), {'b', false, 48}}},
        {"keypad Enter", "\x1bOM", {{13, false, 28}}},
        // UTF-8 into code page 437
        {"Swedish",
         "åäöÅÄÖ",
         {{0x86, false, 0},
          {0x84, false, 0},
          {0x94, false, 0},
          {0x8F, false, 0},
          {0x8E, false, 0},
          {0x99, false, 0}}},
        {"é ü", "éü", {{0x82, false, 0}, {0x81, false, 0}}},
        {"no code page 437 byte", "€x", {{'x', false, 45}}},
        {"not UTF-8",
         "\xff"
         "y",
         {{'y', false, 21}}},
        // what stands for no key is dropped, and what follows still comes
        {"unknown tilde key", "\x1b[99~q", {{'q', false, 16}}},
        {"mouse report", "\x1b[<0;3;4Mw", {{'w', false, 17}}},
    };
    return cases;
}

// All three fields and the counts are compared by hand, so that a failure prints both key lists
// whole rather than one field.
TEST(KeyDecoder, SequencesOfTheTerminals) {
    for (bool byteByByte : {false, true}) {
        for (const Case& c : Cases()) {
            const std::vector<Key> got = Decode(c.bytes, byteByByte);
            bool same = got.size() == c.keys.size();
            for (std::size_t i = 0; same && i < got.size(); ++i) {
                same = got[i].ch == c.keys[i].ch && got[i].extended == c.keys[i].extended &&
                       got[i].scan == c.keys[i].scan;
            }
            EXPECT_TRUE(same) << c.what << (byteByByte ? " (byte by byte)" : "") << ": got "
                              << Describe(got) << ", want " << Describe(c.keys);
        }
    }
}

// Esc followed by a letter completes an Alt key at once, with no timeout. Its code is the letter's
// scan code, the one PlainKey gives the bare letter; e.g. q gives 16 both ways.
TEST(KeyDecoder, AltLettersGiveTheirScanCodes) {
    const std::vector<std::pair<char, int>> table = {
        {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22},
        {'i', 23}, {'o', 24}, {'p', 25}, {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33},
        {'g', 34}, {'h', 35}, {'j', 36}, {'k', 37}, {'l', 38}, {'z', 44}, {'x', 45},
        {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50}};
    for (const auto& [letter, code] : table) {
        KeyDecoder decoder;
        decoder.Feed(std::string("\x1b") + letter);
        const auto key = decoder.Next();
        ASSERT_TRUE(key) << letter;
        EXPECT_TRUE(key->extended) << letter;
        EXPECT_EQ(key->ch, code) << letter;
        // The plain letter carries the same scan code.
        EXPECT_EQ(PlainKey(static_cast<std::uint8_t>(letter)).scan, code) << letter;
    }
}

// A lone Esc gives no key and keeps the decoder waiting until Timeout. Bytes fed afterwards start
// afresh, so "[A" becomes two plain keys, not Up.
TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
    KeyDecoder decoder;
    decoder.Feed("\x1b");
    EXPECT_FALSE(decoder.HasKey());
    EXPECT_TRUE(decoder.Waiting());
    decoder.Timeout();
    auto key = decoder.Next();
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, Plain(27));
    // What comes after the delay is typed text, not the rest of a sequence.
    decoder.Feed("[A");
    EXPECT_EQ(Drain(decoder), (std::vector<Key>{Plain('['), Plain('A')}));
}

// "\x1b[1;5" is an unfinished sequence; "F" completes Ctrl-End (117). The trailing 0xC3 opens a
// two-byte UTF-8 character, so the decoder waits again until 0xA5 completes å, which is 0x86 in
// code page 437.
TEST(KeyDecoder, SequencesAndCharactersSplitAcrossReads) {
    KeyDecoder decoder;
    decoder.Feed("\x1b[1;5");
    EXPECT_FALSE(decoder.HasKey());
    decoder.Feed("F\xC3");
    EXPECT_EQ(decoder.Next(), Extended(117));
    EXPECT_FALSE(decoder.HasKey());
    EXPECT_TRUE(decoder.Waiting());
    decoder.Feed("\xA5");
    EXPECT_EQ(decoder.Next(), Plain(0x86));
    EXPECT_FALSE(decoder.Waiting());
}

}  // namespace
}  // namespace dos
