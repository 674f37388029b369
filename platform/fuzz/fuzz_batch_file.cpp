// libFuzzer target: a batch file of any bytes, run by the built-in command processor as a
// command names it ("/c RUN.BAT" with two parameters): its lines up to a Ctrl-Z, the
// expansion of %0-%9 and %NAME%, echo, and every command it holds. No key is typed, so a
// PAUSE or a prompt ends the run.
#include "platform/fuzz/fuzz_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view batch(reinterpret_cast<const char*>(data), size);
    fuzzing::RunCommandProcessor("/c RUN.BAT A.TXT SUB", "", &batch);
    return 0;
}
