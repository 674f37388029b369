#include "menushell/shell.h"

namespace qm {
namespace {

constexpr std::size_t kParameterLength = 38;

}  // namespace

// The processor gets "/c " and the command cut so that the whole parameter text stays
// within 38 characters; commands the shell builds from names and paths go whole, since a
// cut one would copy to, or change into, the wrong place.
void RunCommand(Shell& shell, std::string_view command, RunOptions options) {
    std::string parameters;
    if (options.whole) {
        parameters = "/c " + std::string(command);
    } else {
        parameters = ("/c " + std::string(command.substr(0, kParameterLength)) + "  ")
                         .substr(0, kParameterLength);
    }
    int exitCode = 0;
    shell.exec.ExecComspec(parameters, exitCode);
    if (!options.holdScreen) shell.exec.TakeScreenBack();
}

}  // namespace qm
