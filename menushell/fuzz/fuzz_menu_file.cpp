// libFuzzer target: qm.ini of any bytes and any length, loaded as qm loads it.
#include <cstdlib>

#include "menushell/menu_file.h"
#include "platform/fuzz/fuzz_support.h"

// Each input replaces QM.INI on the shared fuzz drive and is loaded into eleven zeroed records;
// any decoded title, name or command longer than 20 characters aborts, so the fuzzer reports that
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzDrive& drive = fuzzing::FuzzDrive::Get();
    drive.Put("QM.INI", data, size);
    std::array<qm::MenuRecord, 11> menus{};
    qm::LoadMenuFile(drive.Dos(), menus);
    for (const qm::MenuRecord& record : menus) {
        if (record.title.str().size() > 20) std::abort();
        for (const qm::MenuText& name : record.names) {
            if (name.str().size() > 20) std::abort();
        }
        for (const qm::MenuText& command : record.commands) {
            if (command.str().size() > 20) std::abort();
        }
    }
    return 0;
}
