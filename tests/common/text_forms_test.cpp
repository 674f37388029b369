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

TEST(TextForms, PackDateTime) {
    const struct {
        int month, day, year, hour, minute, second;
        std::int32_t packed;
    } cases[] = {
        {2, 29, 1992, 23, 59, 59, 609386399},   {1, 5, 1990, 9, 5, 7, 503732707},
        {6, 15, 1975, 10, 20, 30, 3337230},      // before 1980: 1 January 1980, time kept
        {3, 1, 2030, 1, 2, 3, 2141503723},       // after 2022: 31 December 2022, time kept
        {12, 31, 2022, 23, 59, 59, 2141586399},  // the largest value, below 2^31
        {0, 0, 1990, 0, 0, 0, 503300000},        // month and day 0 become 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackDateTime(c.month, c.day, c.year, c.hour, c.minute, c.second), c.packed)
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_LT(PackDateTime(12, 31, 1990, 23, 59, 59), PackDateTime(1, 1, 1991, 0, 0, 0));
    EXPECT_LT(PackDateTime(1, 31, 1990, 23, 59, 59), PackDateTime(2, 1, 1990, 0, 0, 0));
}

TEST(TextForms, PackedFromDos) {
    const struct {
        std::uint16_t date, time;
        std::int32_t packed;
    } cases[] = {
        {(10 << 9) | (1 << 5) | 5, (9 << 11) | (5 << 5) | 3, 503732706},  // seconds count in 2s
        {0, 0, 3300000},                                                  // month and day 0
        {(127 << 9) | (6 << 5) | 1, (12 << 11), 2141543200},              // 2107: 31 December 2022
        // A damaged month 15 in 2022 lies beyond 2^31 and wraps as 32-bit arithmetic does.
        {(42 << 9) | (15 << 5) | 31, 0, static_cast<std::int32_t>(2151100000u)},
    };
    for (const auto& c : cases) EXPECT_EQ(PackedFromDos(c.date, c.time), c.packed) << c.date;
}

TEST(TextForms, DateAndTimeText) {
    const struct {
        std::int32_t packed;
        const char *date, *shortTime, *longTime;
    } cases[] = {
        {503732707, "Jan  5,1990", " 9:05", " 9:05:07"},
        {609386399, "Feb 29,1992", "23:59", "23:59:59"},
        {2141586399, "Dec 31,2022", "23:59", "23:59:59"},
        {3300000, "Jan  1,1980", " 0:00", " 0:00:00"},
        {3600, "  0,1980", " 1:00", " 1:00:00"},
        {500500000, "  5,1990", " 0:00", " 0:00:00"},  // month 0: no name, the blank stays
        {542100000, "  5,1990", " 0:00", " 0:00:00"},  // damaged month 13: no name either
        {-1, "  0,1980", " 0:00", " 0:00:-1"},         // damaged: negative parts written whole
        {-200000, " -2,1980", " 0:00", " 0:00:00"},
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
        {24, "    "},  {247, "RHSA"}, {248, "*DWC"}, {249, "*ZOO"}, {250, "*LZS"}, {251, "*LZH"},
        {252, "*ZIP"}, {253, "*PAK"}, {254, "*ARC"}, {255, "*LBR"},
    };
    for (const auto& c : cases) EXPECT_EQ(AttributeText(c.attr), c.text) << int{c.attr};
}

}  // namespace
}  // namespace voltary
