#include "common/text_forms.h"

#include <array>
#include <cstdlib>

namespace voltary {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The decimal form of n written backwards from `end`; returns where it starts. Room for
// 11 characters is needed.
char* DecimalBefore(char* end, std::int64_t n) {
    std::uint64_t rest = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
    do {
        *--end = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (n < 0) *--end = '-';
    return end;
}

// Right-aligned in width, like a Pascal field width: a longer number is written whole.
void AppendRightAligned(std::string& out, std::int64_t n, std::size_t width) {
    char buffer[24];
    char* const end = buffer + sizeof buffer;
    const char* start = DecimalBefore(end, n);
    const auto used = static_cast<std::size_t>(end - start);
    if (used < width) out.append(width - used, ' ');
    out.append(start, used);
}

// Two places, a single digit after `fill`; other values are written whole.
void AppendTwoDigits(std::string& out, int n, char fill) {
    if (n >= 0 && n < 10) {
        const char text[2] = {fill, static_cast<char>('0' + n)};
        out.append(text, 2);
    } else {
        AppendRightAligned(out, n, 0);
    }
}

}  // namespace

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
    std::string text;
    AppendSizeText(text, n);
    return text;
}

void AppendSizeText(std::string& out, std::int32_t n) {
    // Grouping the digits in threes and right-aligning in 11 gives, for 0 to 999,999,999,
    // the same text as inserting commas into the number written in 9; larger numbers and
    // negative numbers whose comma form is wider than 11 are written plain.
    constexpr std::size_t kWidth = 11;
    char buffer[16];
    char* const end = buffer + sizeof buffer;
    char* const plain = DecimalBefore(end, n);
    const std::size_t sign = n < 0 ? 1 : 0;
    const auto digits = static_cast<std::size_t>(end - plain) - sign;
    const std::size_t grouped = sign + digits + (digits - 1) / 3;
    if (grouped > kWidth) {
        const auto used = static_cast<std::size_t>(end - plain);
        if (used < kWidth) out.append(kWidth - used, ' ');
        out.append(plain, used);
        return;
    }
    char text[kWidth];
    std::size_t at = kWidth;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i > 0 && i % 3 == 0) text[--at] = ',';
        text[--at] = end[-1 - static_cast<std::ptrdiff_t>(i)];
    }
    if (sign) text[--at] = '-';
    while (at > 0) text[--at] = ' ';
    out.append(text, kWidth);
}

std::string DateText(std::int32_t packed) {
    std::string text;
    AppendDateText(text, packed);
    return text;
}

void AppendDateText(std::string& out, std::int32_t packed) {
    const int d = packed / 100000;
    const int year = d / 500 + 1980;
    const int month = (d % 500) / 32;
    const int day = d - (year - 1980) * 500 - month * 32;
    // Months 13-15 only come from damaged values; they get no name, like month 0.
    if (month >= 1 && month <= 12) out += kMonthNames[month - 1];
    out += ' ';
    AppendRightAligned(out, day, 2);
    out += ',';
    AppendRightAligned(out, year, 4);
}

std::string TimeText(std::int32_t packed, int form) {
    std::string text;
    AppendTimeText(text, packed, form);
    return text;
}

void AppendTimeText(std::string& out, std::int32_t packed, int form) {
    const int s = packed % 100000;
    AppendTwoDigits(out, s / 3600, ' ');
    out += ':';
    AppendTwoDigits(out, s % 3600 / 60, '0');
    if (form != 2) {
        out += ':';
        AppendTwoDigits(out, s % 60, '0');
    }
}

std::int32_t PackDateTime(int month, int day, int year, int hour, int minute, int second) {
    if (year < 1980) {
        year = 1980, month = 1, day = 1;
    } else if (year > 2022) {
        year = 2022, month = 12, day = 31;
    }
    if (month == 0) month = 1;
    if (day == 0) day = 1;
    // 64-bit so that out-of-range fields from damaged archive dates (month 13-15 in 2022)
    // wrap as 32-bit arithmetic does instead of overflowing.
    const std::int64_t value =
        (std::int64_t{year - 1980} * 500 + std::int64_t{month} * 32 + day) * 100000 +
        std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
    return static_cast<std::int32_t>(value);
}

std::int32_t PackedFromDos(std::uint16_t dosDate, std::uint16_t dosTime) {
    return PackDateTime((dosDate >> 5) & 15, dosDate & 31, 1980 + (dosDate >> 9), dosTime >> 11,
                        (dosTime >> 5) & 63, (dosTime & 31) * 2);
}

std::string AttributeText(std::uint8_t attr) {
    std::string text;
    AppendAttributeText(text, attr);
    return text;
}

void AppendAttributeText(std::string& out, std::uint8_t attr) {
    constexpr std::array<std::string_view, 8> kKinds = {"*DWC", "*ZOO", "*LZS", "*LZH",
                                                        "*ZIP", "*PAK", "*ARC", "*LBR"};
    if (attr >= 248) {
        out += kKinds[attr - 248];
        return;
    }
    const char text[4] = {attr & 1 ? 'R' : ' ', attr & 2 ? 'H' : ' ', attr & 4 ? 'S' : ' ',
                          attr & 32 ? 'A' : ' '};
    out.append(text, 4);
}

}  // namespace voltary
