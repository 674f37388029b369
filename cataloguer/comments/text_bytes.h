#pragma once

#include <algorithm>
#include <cstdint>

#include "common/lptext.h"

namespace voltary {

// A length-prefixed text as it stands in a record on disk: the length byte, then all N
// character bytes (those behind the length kept as they are).
template <std::size_t N>
void PutTextBytes(const LpText<N>& text, std::uint8_t* at) {
    at[0] = text.length;
    std::copy(text.chars.begin(), text.chars.end(), at + 1);
}

template <std::size_t N>
void GetTextBytes(const std::uint8_t* at, LpText<N>& text) {
    text.length = at[0];
    std::copy_n(at + 1, N, text.chars.begin());
}

}  // namespace voltary
