#pragma once

#include <cstddef>
#include <string>

#include "platform/screen/keyboard.h"
#include "platform/screen/screen.h"

namespace dos {

// A line typed at the cursor: characters from the blank up echo until maxLength are held,
// Backspace takes the last one back, Enter gives the line and Esc an empty one. Extended
// keys are ignored.
std::string ReadTypedLine(Screen& screen, Keyboard& keyboard, std::size_t maxLength);

}  // namespace dos
