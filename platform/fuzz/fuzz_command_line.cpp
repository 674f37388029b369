// libFuzzer target: a command line of any bytes, run by the built-in command processor as
// qm runs a typed command or a menu entry ("/c" and the line): the redirections, the
// internal commands and their parameters, the program lookup. The input is the line up to
// the first line feed; what follows is typed at the keyboard (PAUSE, the prompt).
#include "platform/fuzz/fuzz_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    const std::string_view typed = end == std::string_view::npos ? "" : input.substr(end + 1);
    fuzzing::RunCommandProcessor("/c " + std::string(line), typed);
    return 0;
}
