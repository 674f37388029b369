// libFuzzer target: qm.ini of any bytes and any length, loaded as qm loads it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "menushell/menu_file.h"

namespace {

// Drive C: on a temporary directory of its own, made once.
dos::Dos& FuzzDos() {
    static std::string root = [] {
        char pattern[] = "/tmp/fuzz-qm-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    static dos::Dos* dos = [] {
        dos::DriveMap map;
        map.hostRoot[2] = root;
        auto* created = new dos::Dos(map);
        created->SelectDisk(2);
        created->ChangeDirectory("C:\\");
        return created;
    }();
    return *dos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dos::Dos& dos = FuzzDos();
    std::string host;
    dos.HostPath("QM.INI", host);
    std::FILE* file = std::fopen(host.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::array<qm::MenuRecord, 11> menus{};
    qm::LoadMenuFile(dos, menus);
    for (const qm::MenuRecord& record : menus) {
        if (record.title.Text().size() > 20) std::abort();
        for (const qm::MenuText& name : record.names) {
            if (name.Text().size() > 20) std::abort();
        }
        for (const qm::MenuText& command : record.commands) {
            if (command.Text().size() > 20) std::abort();
        }
    }
    return 0;
}
