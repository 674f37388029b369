#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "cataloguer/engine/member_table.h"
#include "platform/drives/dos.h"

namespace voltary::fuzz {

// A temporary directory mapped as C: and current, holding the one file under test. Made
// once per fuzzing process and removed when it ends.
class FuzzDrive {
  public:
    static FuzzDrive& Get() {
        static FuzzDrive drive;
        return drive;
    }
    dos::Dos& Dos() { return *dos_; }
    void Put(const std::string& name, const std::uint8_t* data, std::size_t size) {
        FILE* out = std::fopen((root_ + "/" + name).c_str(), "wb");
        if (out == nullptr) std::abort();
        if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
        std::fclose(out);
    }
    ~FuzzDrive() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

  private:
    FuzzDrive() {
        // A memory file system where there is one: rewriting the file on a disk file system
        // waits for the disk at every run.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fuzzXXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = pattern;
        dos::DriveMap map;
        map.hostRoot[2] = root_;
        dos_ = std::make_unique<dos::Dos>(map);
        dos_->SelectDisk(2);
        if (dos_->ChangeDirectory("C:\\") != dos::kOk) std::abort();
    }
    std::string root_;
    std::unique_ptr<dos::Dos> dos_;
};

// Invariants every reader keeps, whatever the bytes.
inline void CheckTable(const MemberTable& table, int count) {
    if (count != table.count || count < 0 || count > kMemberTableSize) std::abort();
    if (!table.success && count != 0) std::abort();
    for (int i = 0; i < count; ++i)
        if (table.members[i].name.length != 12 || table.members[i].comment.length > 30)
            std::abort();
}

}  // namespace voltary::fuzz
