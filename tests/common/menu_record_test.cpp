#include "common/menu_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace voltary {
namespace {

using MenuRecordBytes = std::array<std::uint8_t, kMenuRecordSize>;

void WriteText(MenuRecordBytes& b, std::size_t at, std::string_view text) {
    b[at] = static_cast<std::uint8_t>(text.size());
    std::memcpy(&b[at + 1], text.data(), text.size());
}

// A record written byte by byte at the documented offsets; the bytes behind the counted
// characters are stale (0xEE), as qmsetup's files have them.
MenuRecordBytes HandMadeRecord() {
    MenuRecordBytes b;
    b.fill(0xEE);
    WriteText(b, 0, "Program");
    for (std::size_t i = 0; i < 11; ++i) WriteText(b, 21 + 21 * i, "name " + std::to_string(i));
    for (std::size_t i = 0; i < 10; ++i) WriteText(b, 252 + 21 * i, "cmd " + std::to_string(i));
    b[462] = 2;
    b[463] = 14;
    b[464] = 9;
    return b;
}

TEST(MenuRecord, DecodesTheDocumentedOffsetsAndEncodesEveryByteBack) {
    MenuRecordBytes bytes = HandMadeRecord();
    bytes[21 * 11] = 200;  // a damaged length byte counts as 20 and survives a rewrite
    MenuRecord record;
    DecodeMenuRecord(bytes, record);
    EXPECT_EQ(record.title.view(), "Program");
    EXPECT_EQ(record.names[0].view(), "name 0");
    EXPECT_EQ(record.names[9].view(), "name 9");
    EXPECT_EQ(record.names[10].view(), std::string("name 10") + std::string(13, '\xEE'));
    EXPECT_EQ(record.commands[0].view(), "cmd 0");
    EXPECT_EQ(record.commands[9].view(), "cmd 9");
    EXPECT_EQ(record.sortOrder, 2);
    EXPECT_EQ(record.textColour, 14);
    EXPECT_EQ(record.backgroundColour, 9);
    MenuRecordBytes again;
    again.fill(0);
    EncodeMenuRecord(record, again);
    EXPECT_EQ(again, bytes);
}

// A file that ends inside a record gives the fields that lie wholly before its end; the
// others keep what they held.
TEST(MenuRecord, AShortRecordDecodesTheFieldsItHoldsWhole) {
    struct Case {
        std::size_t available;
        bool title, firstName, lastCommand;
        int settings;  // how many of the three setting bytes are read
    };
    for (const Case& c : {Case{0, false, false, false, 0}, Case{20, false, false, false, 0},
                          Case{21, true, false, false, 0}, Case{41, true, false, false, 0},
                          Case{42, true, true, false, 0}, Case{461, true, true, false, 0},
                          Case{462, true, true, true, 0}, Case{463, true, true, true, 1},
                          Case{464, true, true, true, 2}, Case{465, true, true, true, 3},
                          Case{600, true, true, true, 3}}) {
        std::array<std::uint8_t, 600> bytes{};
        const MenuRecordBytes whole = HandMadeRecord();
        std::copy(whole.begin(), whole.end(), bytes.begin());
        MenuRecord record;
        record.title.assign("old");
        record.names[0].assign("old");
        record.commands[9].assign("old");
        record.sortOrder = record.textColour = record.backgroundColour = 99;
        DecodeMenuRecord(std::span<const std::uint8_t>(bytes.data(), c.available), record);
        EXPECT_EQ(record.title.view(), c.title ? "Program" : "old") << c.available;
        EXPECT_EQ(record.names[0].view(), c.firstName ? "name 0" : "old") << c.available;
        EXPECT_EQ(record.commands[9].view(), c.lastCommand ? "cmd 9" : "old") << c.available;
        EXPECT_EQ(record.sortOrder, c.settings >= 1 ? 2 : 99) << c.available;
        EXPECT_EQ(record.textColour, c.settings >= 2 ? 14 : 99) << c.available;
        EXPECT_EQ(record.backgroundColour, c.settings >= 3 ? 9 : 99) << c.available;
    }
}

}  // namespace
}  // namespace voltary
