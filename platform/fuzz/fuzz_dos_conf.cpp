// libFuzzer target: dos.conf of any bytes, read as every program reads it at start-up from
// a directory of its own (never the user's). A load either fails with an error that names
// the file, or gives values inside their ranges.
#include <cstdlib>
#include <string>

#include "platform/fuzz/fuzz_support.h"
#include "platform/system/dos_config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The drive map must come from the file alone.
    for (char drive = 'A'; drive <= 'Z'; ++drive)
        unsetenv((std::string("DOSDRIVE_") + drive).c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzDrive& drive = fuzzing::FuzzDrive::Get();
    drive.Put("dos.conf", data, size);
    dos::DosConfig config;
    dos::ConfigError error;
    if (!dos::LoadDosConfig(drive.Root(), config, error)) {
        if (error.file != "dos.conf" || error.line < 0 || error.Text().empty()) std::abort();
        return 0;
    }
    if (config.memory < 1 || config.memory > 2147483647u) std::abort();
    bool anyDrive = false;
    for (int i = 0; i < 26; ++i) {
        anyDrive = anyDrive || !config.driveRoots[i].empty();
        if (config.driveLabels[i].size() > 11) std::abort();
    }
    if (!anyDrive) std::abort();
    // An empty entry stands for the default printer; a bare "|" names no command.
    for (const std::string& printer : config.printers) {
        if (printer == "|") std::abort();
    }
    return 0;
}
