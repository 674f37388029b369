#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace voltary {

// Text forms shared by the lists, reports and dialogs. Texts are code page 437 bytes.

// The decimal form of n right-aligned in `width` columns; a longer number is written whole.
std::string RightAligned(std::int64_t n, int width);
// n copies of c; nothing for n <= 0.
std::string Repeat(int n, char c);
// text cut to its first n characters or padded with blanks to n.
std::string Fit(std::string_view text, int n);
// The same written at `at`, returning its end: lists and listings write several per line.
// Inline and byte by byte: the fields are a dozen characters, too short to pay for a call.
inline char* PutFitted(char* at, std::string_view text, std::size_t n) {
    const std::size_t used = text.size() < n ? text.size() : n;
    for (std::size_t i = 0; i < n; ++i) at[i] = i < used ? text[i] : ' ';
    return at + n;
}
// text without trailing blanks and trailing characters 255.
std::string Trim(std::string_view text);
// Only the letters a to z change.
void UpperCase(std::string& text);

// 11 characters, right-aligned, with thousands commas; numbers whose comma form would not
// fit (above 999,999,999, below -99,999,999) are written without commas.
std::string SizeText(std::int32_t n);
// "Jan  5,1990": month name (empty for month 0), blank, day in 2, comma, year in 4.
std::string DateText(std::uint32_t packed);
// form 2: "hh:mm", otherwise "hh:mm:ss"; hours below 10 get a leading blank.
std::string TimeText(std::uint32_t packed, int form);
// The same three texts written at `at`, returning their end: listings write one of each per
// record. Each form takes at most kLongestForm characters, damaged values included.
inline constexpr std::size_t kLongestForm = 24;
char* PutSizeText(char* at, std::int32_t n);
char* PutDateText(char* at, std::uint32_t packed);
char* PutTimeText(char* at, std::uint32_t packed, int form);

// The packed date-time of catalog and summary records, held unsigned:
// ((year - 1980) * 500 + month * 32 + day) * 100000 + seconds of the day. A month or day of
// 0 becomes 1; a year below 1980 becomes 1 January 1980, and anything past 31 December
// 2065 (a later year, or a damaged month or day in 2065) becomes 31 December 2065, the
// time kept either way. 2065 is the last year whose values stay below 2^32; values written
// before 2023 stay below 2^31 and keep their order.
std::uint32_t PackDateTime(int month, int day, int year, int hour, int minute, int second);
// The DOS date (year - 1980) << 9 | month << 5 | day, unsigned (1980-2107), and time
// hour << 11 | minute << 5 | seconds / 2, packed as above.
std::uint32_t PackedFromDos(std::uint16_t dosDate, std::uint16_t dosTime);

// "*ZIP", "*GZ " and the like for the archive kind codes 240-255, else "RHSA" with blanks
// for the bits 1, 2, 4 and 32 that are clear.
std::string AttributeText(std::uint8_t attr);
char* PutAttributeText(char* at, std::uint8_t attr);

}  // namespace voltary
