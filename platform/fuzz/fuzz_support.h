#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drives/dos.h"

// What the fuzz targets share: a scratch drive that never reaches the user's files, and
// inputs that carry several files at once.
namespace fuzzing {

// A temporary directory mapped as C: and current, made once per fuzzing process and removed
// when it ends. Nothing else is mapped, so whatever the bytes make a program do stays in it.
class FuzzDrive {
  public:
    static FuzzDrive& Get() {
        static FuzzDrive drive;
        return drive;
    }
    dos::Dos& Dos() { return *dos_; }
    const std::string& Root() const { return root_; }
    std::string HostPath(const std::string& name) const { return root_ + "/" + name; }

    void Put(const std::string& name, const std::uint8_t* data, std::size_t size) {
        FILE* out = std::fopen(HostPath(name).c_str(), "wb");
        if (out == nullptr) std::abort();
        if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
        std::fclose(out);
    }
    void Put(const std::string& name, std::string_view bytes) {
        Put(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    // Everything a run left behind goes; C:\ is current again.
    void Clear() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(root_, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
            std::filesystem::remove_all(entry.path(), ignored);
        }
        dos_->SelectDisk(2);
        if (dos_->ChangeDirectory("C:\\") != dos::kOk) std::abort();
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
        Clear();
    }
    std::string root_;
    std::unique_ptr<dos::Dos> dos_;
};

// An input that holds several parts: each part but the last is a 16-bit little-endian
// length and that many bytes (cut short at the end of the input); the last is the rest.
// The seed generator writes the same form (see MakeParts).
class Parts {
  public:
    Parts(const std::uint8_t* data, std::size_t size)
        : data_(reinterpret_cast<const char*>(data)), size_(size) {}

    std::uint8_t Byte() {
        if (at_ >= size_) return 0;
        return static_cast<std::uint8_t>(data_[at_++]);
    }
    std::string_view Next() {
        const std::size_t low = Byte();
        const std::size_t length = low | static_cast<std::size_t>(Byte()) << 8;
        return Take(length);
    }
    std::string_view Rest() { return Take(size_ - at_); }

  private:
    std::string_view Take(std::size_t length) {
        length = std::min(length, size_ - at_);
        const std::string_view part(data_ + at_, length);
        at_ += length;
        return part;
    }
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The input form that Parts reads: one choice byte, the leading parts, then the last one.
inline std::string MakeParts(std::uint8_t choice, std::initializer_list<std::string_view> parts,
                             std::string_view last) {
    std::string input(1, static_cast<char>(choice));
    for (std::string_view part : parts) {
        const std::size_t length = std::min<std::size_t>(part.size(), 0xFFFF);
        input += static_cast<char>(length & 0xFF);
        input += static_cast<char>(length >> 8);
        input += part.substr(0, length);
    }
    input += last;
    return input;
}

}  // namespace fuzzing
