#pragma once

#include <string>
#include <vector>

#include "cataloguer/state/cataloguer.h"

namespace voltary {

inline constexpr int kExitDone = 0;
inline constexpr int kExitStopped = 1;  // usage text, orderly stops, no catalog chosen

// The whole run: start-up, the main menu, the end. Returns the exit code; the lines of an
// orderly stop or of the usage text are left in `leftBehind` for main to print.
int RunVoltary(Cataloguer& cataloguer, const std::vector<std::string>& parameters);

// The number the DOS select-disk service gives, counted down to the first drive that
// really becomes current.
int FindLastDrive(dos::Dos& dos);

}  // namespace voltary
