#include "common/text_forms.h"

#include <array>
#include <cstdlib>

namespace voltary {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Right-aligned in width, like a Pascal field width: a longer number is written whole.
std::string RightAligned(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text);
    return std::string(width - text.size(), ' ') + std::string(text);
}

std::string TwoDigits(int n, char fill) {
    return n >= 0 && n < 10 ? std::string(1, fill) + std::to_string(n) : std::to_string(n);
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
    // Grouping the digits in threes and right-aligning in 11 gives, for 0 to 999,999,999,
    // the same text as inserting commas into the number written in 9; larger numbers and
    // negative numbers whose comma form is wider than 11 are written plain.
    constexpr std::size_t kWidth = 11;
    const std::string plain = std::to_string(n);
    const std::string_view digits = std::string_view(plain).substr(n < 0 ? 1 : 0);
    std::string grouped = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return RightAligned(grouped.size() <= kWidth ? grouped : plain, kWidth);
}

std::string DateText(std::int32_t packed) {
    const int d = packed / 100000;
    const int year = d / 500 + 1980;
    const int month = (d % 500) / 32;
    const int day = d - (year - 1980) * 500 - month * 32;
    // Months 13-15 only come from damaged values; they get no name, like month 0.
    const std::string_view name = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
    return std::string(name) + " " + RightAligned(std::to_string(day), 2) + "," +
           RightAligned(std::to_string(year), 4);
}

std::string TimeText(std::int32_t packed, int form) {
    const int s = packed % 100000;
    std::string text = TwoDigits(s / 3600, ' ') + ":" + TwoDigits(s % 3600 / 60, '0');
    if (form != 2) text += ":" + TwoDigits(s % 60, '0');
    return text;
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
    constexpr std::array<std::string_view, 8> kKinds = {"*DWC", "*ZOO", "*LZS", "*LZH",
                                                        "*ZIP", "*PAK", "*ARC", "*LBR"};
    if (attr >= 248) return std::string(kKinds[attr - 248]);
    return std::string{attr & 1 ? 'R' : ' ', attr & 2 ? 'H' : ' ', attr & 4 ? 'S' : ' ',
                       attr & 32 ? 'A' : ' '};
}

}  // namespace voltary
