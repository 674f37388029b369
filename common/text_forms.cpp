#include "common/text_forms.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "common/catalog_record.h"

namespace voltary {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::size_t DigitCount(std::uint64_t n) {
    std::size_t digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

// Right-aligned in width, like a Pascal field width: a longer number is written whole.
// The digits go straight to their places; listings write several numbers per line.
char* PutRightAligned(char* at, std::int64_t n, std::size_t width) {
    const bool negative = n < 0;
    std::uint64_t rest =
        negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const std::size_t used = DigitCount(rest) + (negative ? 1 : 0);
    for (; width > used; --width) *at++ = ' ';
    char* const end = at + used;
    char* digit = end;
    do {
        *--digit = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative) *--digit = '-';
    return end;
}

// Two places, a single digit after `fill`; other values are written whole.
char* PutTwoDigits(char* at, int n, char fill) {
    if (n < 0 || n > 99) return PutRightAligned(at, n, 0);
    *at++ = n < 10 ? fill : static_cast<char>('0' + n / 10);
    *at++ = static_cast<char>('0' + n % 10);
    return at;
}

// The years of real dates, without the general conversion.
char* PutYear(char* at, int year) {
    if (year < 1000 || year > 9999) return PutRightAligned(at, year, 4);
    for (int i = 3; i >= 0; --i, year /= 10) at[i] = static_cast<char>('0' + year % 10);
    return at + 4;
}

// A text form written by `put` into a string.
template <typename Put>
std::string Formed(Put put) {
    char text[kLongestForm];
    return std::string(text, put(text));
}

}  // namespace

std::string RightAligned(std::int64_t n, int width) {
    const std::string digits = std::to_string(n);
    return Repeat(width - static_cast<int>(digits.size()), ' ') + digits;
}

std::string Repeat(int n, char c) {
    return n > 0 ? std::string(n, c) : std::string();
}

std::string Fit(std::string_view text, int n) {
    if (n <= 0) return {};
    const auto width = static_cast<std::size_t>(n);
    std::string result(text.substr(0, width));
    result.resize(width, ' ');
    return result;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || static_cast<std::uint8_t>(text.back()) == 255))
        text.remove_suffix(1);
    return std::string(text);
}

void UpperCase(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string SizeText(std::int32_t n) {
    return Formed([n](char* at) { return PutSizeText(at, n); });
}

char* PutSizeText(char* at, std::int32_t n) {
    // Grouping the digits in threes and right-aligning in 11 gives, for 0 to 999,999,999,
    // the same text as inserting commas into the number written in 9; larger numbers and
    // negative numbers whose comma form is wider than 11 are written plain.
    constexpr std::size_t kWidth = 11;
    const bool negative = n < 0;
    std::uint32_t rest =
        negative ? 0 - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    const std::size_t digits = DigitCount(rest);
    if ((negative ? 1 : 0) + digits + (digits - 1) / 3 > kWidth) {
        return PutRightAligned(at, n, kWidth);
    }
    std::memset(at, ' ', kWidth);
    char* digit = at + kWidth;
    for (int group = 3;; --group) {
        if (group == 0) {
            *--digit = ',';
            group = 3;
        }
        *--digit = static_cast<char>('0' + rest % 10);
        rest /= 10;
        if (rest == 0) break;
    }
    if (negative) *--digit = '-';
    return at + kWidth;
}

std::string DateText(std::uint32_t packed) {
    return Formed([packed](char* at) { return PutDateText(at, packed); });
}

char* PutDateText(char* at, std::uint32_t packed) {
    const int d = static_cast<int>(packed / 100000);
    const int year = d / 500 + 1980;
    const int month = (d % 500) / 32;
    const int day = d - (year - 1980) * 500 - month * 32;
    // Months 13-15 only come from damaged values; they get no name, like month 0.
    if (month >= 1 && month <= 12) at = std::copy_n(kMonthNames[month - 1].data(), 3, at);
    *at++ = ' ';
    at = PutTwoDigits(at, day, ' ');  // the same as a width of 2 for every day value
    *at++ = ',';
    return PutYear(at, year);
}

std::string TimeText(std::uint32_t packed, int form) {
    return Formed([packed, form](char* at) { return PutTimeText(at, packed, form); });
}

char* PutTimeText(char* at, std::uint32_t packed, int form) {
    const int s = static_cast<int>(packed % 100000);
    at = PutTwoDigits(at, s / 3600, ' ');
    *at++ = ':';
    at = PutTwoDigits(at, s % 3600 / 60, '0');
    if (form != 2) {
        *at++ = ':';
        at = PutTwoDigits(at, s % 60, '0');
    }
    return at;
}

std::uint32_t PackDateTime(int month, int day, int year, int hour, int minute, int second) {
    constexpr int kLastYear = 2065;
    constexpr std::int64_t kLastDay = (kLastYear - 1980) * 500 + 12 * 32 + 31;
    if (year < 1980) year = 1980, month = 1, day = 1;
    if (month == 0) month = 1;
    if (day == 0) day = 1;
    // 64-bit: the date part of a year past 2065 or of a damaged month in 2065 would not fit.
    std::int64_t date = std::int64_t{year - 1980} * 500 + std::int64_t{month} * 32 + day;
    if (year > kLastYear || date > kLastDay) date = kLastDay;
    // The time fields of a DOS time stay below 32 hours, so the sum stays below 2^32.
    return static_cast<std::uint32_t>(date * 100000 + std::int64_t{hour} * 3600 +
                                      std::int64_t{minute} * 60 + second);
}

std::uint32_t PackedFromDos(std::uint16_t dosDate, std::uint16_t dosTime) {
    return PackDateTime((dosDate >> 5) & 15, dosDate & 31, 1980 + (dosDate >> 9), dosTime >> 11,
                        (dosTime >> 5) & 63, (dosTime & 31) * 2);
}

std::string AttributeText(std::uint8_t attr) {
    return Formed([attr](char* at) { return PutAttributeText(at, attr); });
}

char* PutAttributeText(char* at, std::uint8_t attr) {
    // Codes 240 to 255 in order (common/catalog_record.h).
    constexpr std::array<std::string_view, 16> kKinds = {
        "*TAR", "*TGZ", "*GZ ", "*BZ2", "*XZ ", "*7Z ", "*RAR", "*CAB",
        "*DWC", "*ZOO", "*LZS", "*LZH", "*ZIP", "*PAK", "*ARC", "*LBR"};
    if (attr >= kKindTar) return std::copy_n(kKinds[attr - kKindTar].data(), 4, at);
    *at++ = attr & 1 ? 'R' : ' ';
    *at++ = attr & 2 ? 'H' : ' ';
    *at++ = attr & 4 ? 'S' : ' ';
    *at++ = attr & 32 ? 'A' : ' ';
    return at;
}

}  // namespace voltary
