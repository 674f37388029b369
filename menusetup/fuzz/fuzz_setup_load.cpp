// libFuzzer target: qm.ini of any bytes and any length, loaded as qmsetup loads it. The
// records that the file holds whole are taken, the rest keep what they held, and a save
// writes back the bytes of the whole records unchanged.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "menusetup/setup_file.h"
#include "platform/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qmsetup;
    fuzzing::FuzzDrive& drive = fuzzing::FuzzDrive::Get();
    drive.Clear();
    drive.Put("qm.ini", data, size);
    SetupRecords records{};
    FillDots(records);
    if (!LoadSetupFile(drive.Dos(), records)) std::abort();
    for (const MenuRecord& record : records) {
        if (record.title.str().size() > 20) std::abort();
        for (const MenuText& text : record.names) {
            if (text.str().size() > 20) std::abort();
        }
        for (const MenuText& text : record.commands) {
            if (text.str().size() > 20) std::abort();
        }
    }
    SaveSetupFile(drive.Dos(), records);
    std::string host;
    if (drive.Dos().HostPath("qm.ini", host) != dos::kOk) std::abort();
    std::FILE* saved = std::fopen(host.c_str(), "rb");
    if (saved == nullptr) std::abort();
    std::string bytes(kMenuRecords * kMenuRecordSize + 1, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), saved));
    std::fclose(saved);
    if (bytes.size() != kMenuRecords * kMenuRecordSize) std::abort();
    const std::size_t whole =
        std::min<std::size_t>(size / kMenuRecordSize, kMenuRecords) * kMenuRecordSize;
    if (std::memcmp(bytes.data(), data, whole) != 0) std::abort();
    return 0;
}
