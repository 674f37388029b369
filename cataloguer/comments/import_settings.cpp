/*
 * Gives the default comment-import settings and converts settings to and from the 128-byte record
 * of the settings file, one field at a time at fixed offsets.
 */
#include "cataloguer/comments/import_settings.h"

#include <algorithm>

#include "cataloguer/comments/text_bytes.h"

namespace voltary {
namespace {

// The signature takes 1+7 bytes, the name 1+40 from 8 to 49, the eight column bytes 49 to 57, and
// the reserved bytes the last 71.
constexpr std::size_t kNameAt = 8;
constexpr std::size_t kColumnsAt = 49;
constexpr std::size_t kReservedAt = 57;

}  // namespace

static_assert(kReservedAt + 71 == kImportSettingsSize);

ImportSettings DefaultImportSettings() {
    ImportSettings s;
    s.signature.assign("QUIMBEL");
    s.textFileName.assign("VOLTARY.LST");
    // Name 14 to 25, subdirectory 1 to 13, volume 27 to 37, comment 84 to 113 (30 characters).
    s.columns = {14, 25, 1, 13, 27, 37, 84, 113};
    return s;
}

void EncodeImportSettings(const ImportSettings& s,
                          std::span<std::uint8_t, kImportSettingsSize> out) {
    PutTextBytes(s.signature, out.data());
    PutTextBytes(s.textFileName, out.data() + kNameAt);
    std::copy(s.columns.begin(), s.columns.end(), out.begin() + kColumnsAt);
    std::copy(s.reserved.begin(), s.reserved.end(), out.begin() + kReservedAt);
}

ImportSettings DecodeImportSettings(std::span<const std::uint8_t, kImportSettingsSize> in) {
    ImportSettings s;
    GetTextBytes(in.data(), s.signature);
    GetTextBytes(in.data() + kNameAt, s.textFileName);
    std::copy_n(in.begin() + kColumnsAt, s.columns.size(), s.columns.begin());
    std::copy_n(in.begin() + kReservedAt, s.reserved.size(), s.reserved.begin());
    return s;
}

}  // namespace voltary
