#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace voltary {

// Length-prefixed text of capacity N: one length byte and N character bytes (code page
// 437). Only the first `length` characters count; the bytes behind them are kept as they
// came so that a record read and written again is unchanged.
template <std::size_t N>
struct LpText {
    static constexpr std::size_t kCapacity = N;
    std::uint8_t length = 0;
    std::array<std::uint8_t, N> chars{};

    // The counted characters; a damaged length byte above N counts as N.
    std::string_view view() const {
        return std::string_view(reinterpret_cast<const char*>(chars.data()),
                                std::min<std::size_t>(length, N));
    }
    std::string str() const { return std::string(view()); }
    // Cut to the capacity.
    void assign(std::string_view text) {
        length = static_cast<std::uint8_t>(std::min(text.size(), N));
        std::copy_n(text.begin(), length, chars.begin());
    }
};

// Unsigned byte order, a proper prefix first. Returns <0, 0 or >0.
int CompareText(std::string_view a, std::string_view b);

template <std::size_t N, std::size_t M>
int CompareText(const LpText<N>& a, const LpText<M>& b) {
    return CompareText(a.view(), b.view());
}

}  // namespace voltary
