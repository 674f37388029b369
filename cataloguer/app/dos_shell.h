#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// F3: the command processor that COMSPEC names, at its prompt until EXIT; then the
// program's screen comes back as it was, in the directory the program started in.
void DosShellCommand(Cataloguer& cataloguer);

}  // namespace voltary
