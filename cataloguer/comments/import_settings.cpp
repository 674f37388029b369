#include "cataloguer/comments/import_settings.h"

#include <algorithm>

namespace voltary {
namespace {

constexpr std::size_t kNameAt = 8;
constexpr std::size_t kColumnsAt = 49;
constexpr std::size_t kReservedAt = 57;

template <std::size_t N>
void PutText(const LpText<N>& text, std::uint8_t* at) {
    at[0] = text.length;
    std::copy(text.chars.begin(), text.chars.end(), at + 1);
}

template <std::size_t N>
void GetText(const std::uint8_t* at, LpText<N>& text) {
    text.length = at[0];
    std::copy_n(at + 1, N, text.chars.begin());
}

}  // namespace

static_assert(kReservedAt + 71 == kImportSettingsSize);

ImportSettings DefaultImportSettings() {
    ImportSettings s;
    s.signature.assign("QUIMBEL");
    s.textFileName.assign("VOLTARY.LST");
    s.columns = {14, 25, 1, 13, 27, 37, 84, 113};
    return s;
}

void EncodeImportSettings(const ImportSettings& s,
                          std::span<std::uint8_t, kImportSettingsSize> out) {
    PutText(s.signature, out.data());
    PutText(s.textFileName, out.data() + kNameAt);
    std::copy(s.columns.begin(), s.columns.end(), out.begin() + kColumnsAt);
    std::copy(s.reserved.begin(), s.reserved.end(), out.begin() + kReservedAt);
}

ImportSettings DecodeImportSettings(std::span<const std::uint8_t, kImportSettingsSize> in) {
    ImportSettings s;
    GetText(in.data(), s.signature);
    GetText(in.data() + kNameAt, s.textFileName);
    std::copy_n(in.begin() + kColumnsAt, s.columns.size(), s.columns.begin());
    std::copy_n(in.begin() + kReservedAt, s.reserved.size(), s.reserved.begin());
    return s;
}

}  // namespace voltary
