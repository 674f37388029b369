#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "common/lptext.h"

namespace voltary {

// Explicit little-endian field access for the fixed record formats; offsets are the caller's.

inline void PutInt16(std::span<std::uint8_t> out, std::size_t offset, std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    out[offset] = static_cast<std::uint8_t>(v);
    out[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutUint32(std::span<std::uint8_t> out, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutInt32(std::span<std::uint8_t> out, std::size_t offset, std::int32_t value) {
    PutUint32(out, offset, static_cast<std::uint32_t>(value));
}

inline std::uint16_t GetUint16(std::span<const std::uint8_t> in, std::size_t offset) {
    return static_cast<std::uint16_t>(in[offset] | (in[offset + 1] << 8));
}

// One load on a little-endian host: the record readers decode a field per record.
inline std::uint32_t GetUint32(std::span<const std::uint8_t> in, std::size_t offset) {
    std::uint32_t v = 0;
    std::memcpy(&v, in.data() + offset, sizeof v);
    if constexpr (std::endian::native != std::endian::little) {
        v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    }
    return v;
}

inline std::int16_t GetInt16(std::span<const std::uint8_t> in, std::size_t offset) {
    return static_cast<std::int16_t>(GetUint16(in, offset));
}

inline std::int32_t GetInt32(std::span<const std::uint8_t> in, std::size_t offset) {
    return static_cast<std::int32_t>(GetUint32(in, offset));
}

// The length byte and all N character bytes travel as they are, so a record read and
// written again is unchanged even when its length byte is damaged.
template <std::size_t N>
void PutText(std::span<std::uint8_t> out, std::size_t offset, const LpText<N>& text) {
    out[offset] = text.length;
    std::copy(text.chars.begin(), text.chars.end(), out.begin() + offset + 1);
}

template <std::size_t N>
LpText<N> GetText(std::span<const std::uint8_t> in, std::size_t offset) {
    LpText<N> text;
    text.length = in[offset];
    std::copy_n(in.begin() + offset + 1, N, text.chars.begin());
    return text;
}

}  // namespace voltary
