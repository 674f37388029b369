#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/lptext.h"

namespace voltary {

inline constexpr std::size_t kImportSettingsSize = 128;

// The settings file of the comment import: where the fields stand in the lines of the text
// file (columns count from 1; a first column of 0 leaves the subdirectory or the volume
// out) and the text file's name.
struct ImportSettings {
    LpText<7> signature;  // "QUIMBEL"
    LpText<40> textFileName;
    // First and last column of each field, in record order (kName ... kComment + 1).
    std::array<std::uint8_t, 8> columns{};
    std::array<std::uint8_t, 71> reserved{};  // kept as read, written back as held

    bool Valid() const { return signature.view() == "QUIMBEL"; }
    std::uint8_t First(int field) const { return columns[field]; }
    std::uint8_t Last(int field) const { return columns[field + 1]; }
};

// The fields' places in `columns`.
inline constexpr int kNameColumns = 0, kSubdirectoryColumns = 2, kVolumeColumns = 4,
                     kCommentColumns = 6;

// The columns of the listing written with printer format 2 and its default file name.
ImportSettings DefaultImportSettings();

void EncodeImportSettings(const ImportSettings& settings,
                          std::span<std::uint8_t, kImportSettingsSize> out);
ImportSettings DecodeImportSettings(std::span<const std::uint8_t, kImportSettingsSize> in);

}  // namespace voltary
