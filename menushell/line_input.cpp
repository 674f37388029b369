/*
 * Typed-line input for the shell, read on its own screen and front end.
 */
#include "platform/screen/line_input.h"

#include "menushell/shell.h"

namespace qm {

std::string ReadInput(Shell& shell, std::size_t maxLength) {
    return dos::ReadTypedLine(shell.services.screen, shell.services.frontEnd, maxLength);
}

}  // namespace qm
