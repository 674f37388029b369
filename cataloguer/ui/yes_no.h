#pragma once

#include "cataloguer/state/console.h"

namespace voltary {

// "<Y/N>" at the cursor, then one key: Y answers yes; N or Esc no; other keys are ignored.
// The answer colour stays set; with echo, " YES" or " NO" is written.
bool AskYesNo(Console& console, int promptColour, int answerColour, bool echo);

}  // namespace voltary
