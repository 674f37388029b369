#include "common/text_forms.h"

#include <gtest/gtest.h>

#include <climits>

namespace voltary {
namespace {

TEST(TextForms, RepeatFitTrimUpperCase) {
    EXPECT_EQ(Repeat(3, '='), "===");
    EXPECT_EQ(Repeat(0, '='), "");
    EXPECT_EQ(Repeat(-1, '='), "");
    EXPECT_EQ(Fit("ABC", 5), "ABC  ");
    EXPECT_EQ(Fit("ABCDEF", 3), "ABC");
    EXPECT_EQ(Fit("ABC", 0), "");
    EXPECT_EQ(Trim("ABC \xFF \xFF"), "ABC");
    EXPECT_EQ(Trim("  A B"), "  A B");
    EXPECT_EQ(Trim("\xFF  "), "");
    std::string text = "abz{`\x82m@";  // 0x82 is e-acute and stays as it is
    UpperCase(text);
    EXPECT_EQ(text, "ABZ{`\x82M@");
}

TEST(TextForms, SizeText) {
    const struct {
        std::int32_t n;
        const char* text;
    } cases[] = {
        {0, "          0"},          {123, "        123"},       {999, "        999"},
        {1000, "      1,000"},       {12345, "     12,345"},     {999999, "    999,999"},
        {1000000, "  1,000,000"},    {1234567, "  1,234,567"},   {999999999, "999,999,999"},
        {1000000000, " 1000000000"}, {INT32_MAX, " 2147483647"}, {-5, "         -5"},
        {-1234, "     -1,234"},      {-99999999, "-99,999,999"}, {-100000000, " -100000000"},
        {INT32_MIN, "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(SizeText(c.n), c.text) << c.n;
}

// The packed value is unsigned: 1980 to 2065 in one formula, in time order.
TEST(TextForms, PackDateTime) {
    const struct {
        int month, day, year, hour, minute, second;
        std::uint32_t packed;
    } cases[] = {
        {2, 29, 1992, 23, 59, 59, 609386399u},   {1, 5, 1990, 9, 5, 7, 503732707u},
        {6, 15, 1975, 10, 20, 30, 3337230u},      // before 1980: 1 January 1980, time kept
        {12, 31, 1979, 23, 59, 59, 3386399u},     //
        {1, 1, 1980, 0, 0, 0, 3300000u},          //
        {12, 31, 2022, 23, 59, 59, 2141586399u},  // the last value below 2^31
        {1, 1, 2023, 0, 0, 0, 2153300000u},       // the first above it
        {1, 19, 2038, 3, 14, 8, 2905111648u},     //
        {6, 15, 2044, 12, 0, 0, 3220743200u},     // DOS dates from here on have bit 15 set
        {12, 31, 2065, 23, 59, 59, 4291586399u},  // the largest value, below 2^32
        {1, 1, 2066, 0, 0, 0, 4291500000u},       // after 2065: 31 December 2065, time kept
        {3, 4, 2066, 10, 20, 30, 4291537230u},    //
        {12, 31, 2107, 23, 59, 58, 4291586398u},  // the last DOS year
        {15, 31, 2065, 1, 2, 3, 4291503723u},     // a damaged month in 2065
        {13, 0, 2065, 0, 0, 0, 4291500000u},      //
        {0, 0, 1990, 0, 0, 0, 503300000u},        // month and day 0 become 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackDateTime(c.month, c.day, c.year, c.hour, c.minute, c.second), c.packed)
            << c.year << "-" << c.month << "-" << c.day;
    const std::uint32_t inOrder[] = {
        PackDateTime(1, 1, 1980, 0, 0, 0),      PackDateTime(1, 31, 1990, 23, 59, 59),
        PackDateTime(2, 1, 1990, 0, 0, 0),      PackDateTime(12, 31, 1990, 23, 59, 59),
        PackDateTime(1, 1, 1991, 0, 0, 0),      PackDateTime(12, 31, 2022, 23, 59, 59),
        PackDateTime(1, 1, 2023, 0, 0, 0),      PackDateTime(1, 19, 2038, 3, 14, 8),
        PackDateTime(12, 31, 2043, 23, 59, 59), PackDateTime(1, 1, 2044, 0, 0, 0),
        PackDateTime(12, 31, 2065, 23, 59, 59),
    };
    for (std::size_t i = 1; i < std::size(inOrder); ++i) EXPECT_LT(inOrder[i - 1], inOrder[i]) << i;
}

TEST(TextForms, PackedFromDos) {
    const struct {
        std::uint16_t date, time;
        std::uint32_t packed;
    } cases[] = {
        {(10 << 9) | (1 << 5) | 5, (9 << 11) | (5 << 5) | 3, 503732706u},  // seconds count in 2s
        {0, 0, 3300000u},                                                  // month and day 0
        {(64 << 9) | (6 << 5) | 15, (12 << 11), 3220743200u},  // 2044: bit 15, not negative
        {(64 << 9), 0, 3203300000u},                           //
        {(85 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29, 4291586398u},   // 2065
        {(86 << 9) | (1 << 5) | 1, (1 << 11), 4291503600u},                       // 2066
        {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29, 4291586398u},  // 2107
        // Damaged: a month 15 in 2022 is just a late value; all bits set is held to 2065.
        {(42 << 9) | (15 << 5) | 31, 0, 2151100000u},
        {0xFFFF, 0xFFFF, 4291615442u},
    };
    for (const auto& c : cases) EXPECT_EQ(PackedFromDos(c.date, c.time), c.packed) << c.date;
}

TEST(TextForms, DateAndTimeText) {
    const struct {
        std::uint32_t packed;
        const char *date, *shortTime, *longTime;
    } cases[] = {
        {503732707u, "Jan  5,1990", " 9:05", " 9:05:07"},
        {609386399u, "Feb 29,1992", "23:59", "23:59:59"},
        {2141586399u, "Dec 31,2022", "23:59", "23:59:59"},
        {2153300000u, "Jan  1,2023", " 0:00", " 0:00:00"},
        {3220743200u, "Jun 15,2044", "12:00", "12:00:00"},
        {4291586399u, "Dec 31,2065", "23:59", "23:59:59"},
        {3300000u, "Jan  1,1980", " 0:00", " 0:00:00"},
        {3600u, "  0,1980", " 1:00", " 1:00:00"},
        {500500000u, "  5,1990", " 0:00", " 0:00:00"},  // month 0: no name, the blank stays
        {542100000u, "  5,1990", " 0:00", " 0:00:00"},  // damaged month 13: no name either
        // Damaged: all bits set, and what was -200000 when the value was signed.
        {0xFFFFFFFFu, "  1,2065", "18:41", "18:41:35"},
        {4294767296u, " 31,2065", "18:41", "18:41:36"},
        {4291615442u, "  0,2065", " 4:17", " 4:17:22"},  // DOS date and time all bits set
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateText(c.packed), c.date) << c.packed;
        EXPECT_EQ(TimeText(c.packed, 2), c.shortTime) << c.packed;
        EXPECT_EQ(TimeText(c.packed, 1), c.longTime) << c.packed;
    }
}

TEST(TextForms, AttributeText) {
    const struct {
        std::uint8_t attr;
        const char* text;
    } cases[] = {
        {0, "    "},   {1, "R   "},   {2, " H  "},   {4, "  S "},   {32, "   A"},  {35, "RH A"},
        {24, "    "},  {239, "RHSA"}, {240, "*TAR"}, {241, "*TGZ"}, {242, "*GZ "}, {243, "*BZ2"},
        {244, "*XZ "}, {245, "*7Z "}, {246, "*RAR"}, {247, "*CAB"}, {248, "*DWC"}, {249, "*ZOO"},
        {250, "*LZS"}, {251, "*LZH"}, {252, "*ZIP"}, {253, "*PAK"}, {254, "*ARC"}, {255, "*LBR"},
    };
    for (const auto& c : cases) EXPECT_EQ(AttributeText(c.attr), c.text) << int{c.attr};
}

}  // namespace
}  // namespace voltary
