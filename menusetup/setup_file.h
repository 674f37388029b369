#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/drives/dos.h"

namespace qmsetup {

// A text field of qm.ini: a length byte and 20 characters (code page 437).
struct SetupText {
    std::uint8_t length = 0;
    std::array<std::uint8_t, 20> chars{};

    std::string Text() const;  // a length above 20 counts as 20
    // Sets the text; the bytes behind it keep what they held.
    void Set(std::string_view text);
};

// One menu record of qm.ini, 465 bytes: title, ten entry names and the eleventh slot,
// ten command strings, and in record 1 the sort order and command-area colours.
struct SetupRecord {
    SetupText title;
    std::array<SetupText, 11> names;
    std::array<SetupText, 10> commands;
    std::uint8_t sortOrder = 0;
    std::uint8_t textColour = 0;
    std::uint8_t backgroundColour = 0;
};

inline constexpr std::size_t kTextSize = 21;
inline constexpr std::size_t kRecordSize = 465;
inline constexpr int kRecords = 10;
static_assert(kTextSize * 22 + 3 == kRecordSize);

using SetupRecords = std::array<SetupRecord, kRecords>;

void DecodeSetupRecord(const std::uint8_t* bytes, SetupRecord& record);
void EncodeSetupRecord(const SetupRecord& record, std::uint8_t* bytes);

// Every title, entry name 1 to 10 and command string 1 to 10 becomes ".".
void FillDots(SetupRecords& records);

// Reads "\qm.ini" of the current drive after making sure it can be renamed (to "ini.qm"
// in the current directory and back). False when it is missing or cannot be renamed.
// Only whole records are read; the others keep what they held.
bool LoadSetupFile(dos::Dos& dos, SetupRecords& records);

// Writes the ten records to "qm.ini" in the current directory (or to `path`), replacing
// any file there atomically (through a work file): a failure, returned as its DOS error,
// keeps the old file.
dos::Error SaveSetupFile(dos::Dos& dos, const SetupRecords& records,
                         std::string_view path = "qm.ini");

// `qmsetup /NEW`: when "\qm.ini" of the current drive does not exist yet, writes a first
// one there: ten records of "." with the command area white on red and files sorted by
// name. An existing file is left as it is.
void CreateFirstSetupFile(dos::Dos& dos);

}  // namespace qmsetup
