/*
 * Computes the next highlight from an arrow key, using entry numbers for Up and Down and the
 * position inside readingOrder for Left and Right.
 */
#include "cataloguer/ui/menu_highlight.h"

#include <algorithm>

#include "platform/screen/keyboard.h"

namespace voltary {

int MoveMenuHighlight(int at, std::uint8_t scan, std::span<const int> readingOrder) {
    const int n = static_cast<int>(readingOrder.size());
    const auto place = std::find(readingOrder.begin(), readingOrder.end(), at);
    const int index = static_cast<int>(place - readingOrder.begin());
    switch (scan) {
        case dos::keys::kUp:
            return at <= 1 ? n : at - 1;
        case dos::keys::kDown:
            return at >= n ? 1 : at + 1;
        case dos::keys::kLeft:
            // An entry missing from readingOrder gives index n, so Left and Right leave it where
            // it is.
            return index >= n ? at : readingOrder[(index + n - 1) % n];
        case dos::keys::kRight:
            return index >= n ? at : readingOrder[(index + 1) % n];
        default:
            return at;
    }
}

}  // namespace voltary
