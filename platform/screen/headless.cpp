/*
 * Implements the headless front end. Keys come from a fixed script in order, and the screen reads
 * back as UTF-8 text and hex attribute strings; Suspend and Resume only record their calls.
 */
#include "platform/screen/headless.h"

#include <cstdio>

#include "platform/screen/cp437.h"
#include "platform/screen/key_decoder.h"

namespace dos {

std::vector<Key> TextKeys(std::string_view text) {
    std::vector<Key> keys;
    // The text goes through code page 437 first, so one multi-byte character gives one key and an
    // unmappable one gives '?'.
    for (char byte : Utf8ToCp437(text)) keys.push_back(PlainKey(static_cast<std::uint8_t>(byte)));
    return keys;
}

Key Headless::ReadKey() {
    // Running past the script throws instead of waiting, which ends a run that expects more keys.
    if (next_ >= script_.size()) throw ScriptExhausted();
    return script_[next_++];
}

void Headless::Suspend() {
    ++suspends_;
    suspended_ = true;
}

void Headless::Resume() {
    suspended_ = false;
}

std::string Headless::Row(int row) const {
    return Cp437ToUtf8(screen_.RowText(row));
}

std::string Headless::Text(int row, int fromColumn, int toColumn) const {
    const std::string bytes = screen_.RowText(row);
    // Columns are 1-based and clamped to the row, so Text(r, 0, 200) on an 80-byte row gives
    // columns 1-80.
    if (fromColumn < 1) fromColumn = 1;
    if (toColumn > static_cast<int>(bytes.size())) toColumn = static_cast<int>(bytes.size());
    if (fromColumn > toColumn) return {};
    return Cp437ToUtf8(std::string_view(bytes).substr(fromColumn - 1, toColumn - fromColumn + 1));
}

std::string Headless::AttrRow(int row) const {
    std::string hex;
    for (int column = 1; column <= kScreenColumns; ++column) {
        char pair[3];
        // Each attribute takes two upper-case hex digits.
        std::snprintf(pair, sizeof pair, "%02X", screen_.ReadCell(column, row).attr);
        hex += pair;
    }
    return hex;
}

std::vector<std::string> Headless::Rows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= kScreenRows; ++row) rows.push_back(Row(row));
    return rows;
}

std::vector<std::string> Headless::AttrRows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= kScreenRows; ++row) rows.push_back(AttrRow(row));
    return rows;
}

std::string Headless::Dump() const {
    std::string out;
    char label[8];
    for (int row = 1; row <= kScreenRows; ++row) {
        std::snprintf(label, sizeof label, "%2d |", row);
        // The bars show where each row ends, so trailing blanks stay visible.
        out += label + Row(row) + "|\n";
    }
    for (int row = 1; row <= kScreenRows; ++row) {
        std::snprintf(label, sizeof label, "%2d  ", row);
        out += label + AttrRow(row) + "\n";
    }
    return out;
}

}  // namespace dos
