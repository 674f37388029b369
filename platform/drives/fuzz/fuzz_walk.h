#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/drives/dos.h"
#include "platform/drives/dos_names.h"
#include "platform/drives/drive_factory.h"

namespace dos::fuzz {

// The image under test as a file of its own, in memory where the host has a memory file
// system; made once per fuzzing process and removed when it ends.
class ImageFileForFuzzing {
  public:
    static ImageFileForFuzzing& Get() {
        static ImageFileForFuzzing file;
        return file;
    }
    const std::string& Path() const { return path_; }
    void Write(const std::uint8_t* head, std::size_t headSize, const std::uint8_t* data,
               std::size_t size) const {
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        if (out == nullptr) std::abort();
        if (headSize > 0 && std::fwrite(head, 1, headSize, out) != headSize) std::abort();
        if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
        std::fclose(out);
    }
    ~ImageFileForFuzzing() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

  private:
    ImageFileForFuzzing() {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fuzzimgXXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        path_ = dir_ + "/image";
    }
    std::string dir_;
    std::string path_;
};

// Mounts the image as A: and goes through all of it as the cataloguer does: the label,
// free space and drive data, every directory breadth first, every file read to its end.
// The walk stops after a bounded number of directories, as the disk scan does.
inline void WalkImage(const std::string& path, MediumKind kind) {
    std::uint64_t offset = 0;
    if (RecogniseMedium(path, offset) != kind) return;
    DriveSet drives;
    std::string problem;
    auto bios = std::make_shared<BiosDisk>();
    if (!MakeDrive(path, "", 0, bios, drives[0], problem)) std::abort();
    Dos dos(std::move(drives), bios);
    ExtendedFcb transfer{};
    bool failed = false;
    dos.FcbFindFirst(LabelFcb(1, "???????????"), transfer, failed);
    DiskSpace space;
    if (dos.FreeSpace(1, space) == kOk && space.freeClusters > space.totalClusters) std::abort();
    dos.DriveData(1);
    if (dos.FcbCreate(LabelFcb(1, "FUZZ")) == 0 && kind != MediumKind::kFatImage) std::abort();

    std::deque<std::string> directories = {"A:\\"};
    std::vector<char> buffer(4096);
    for (int visited = 0; !directories.empty() && visited < 256; ++visited) {
        const std::string dir = directories.front();
        directories.pop_front();
        std::vector<FindData> entries;
        FindData found;
        for (Error error = dos.FindFirst(dir + "*.*", kAttrAnyEntry, found); error == kOk;
             error = dos.FindNext(found)) {
            if (found.name.empty() || (found.attr & 0xC0) != 0 || found.size < 0) std::abort();
            if (found.name != "." && found.name != "..") entries.push_back(found);
        }
        std::map<std::string, int> seen;  // a damaged directory may hold a name twice
        for (const FindData& entry : entries) ++seen[UpperAscii(entry.name)];
        for (const FindData& entry : entries) {
            const std::string path = dir + entry.name;
            if ((entry.attr & kAttrDirectory) != 0) {
                directories.push_back(path + "\\");
                continue;
            }
            File file;
            if (dos.Open(path, OpenMode::kRead, 1, file) != kOk) continue;
            const bool unique = seen[UpperAscii(entry.name)] == 1;
            std::int64_t total = 0;
            std::int32_t done = 0;
            while (file.Read(buffer.data(), static_cast<std::int32_t>(buffer.size()), done) ==
                       kOk &&
                   done > 0) {
                total += done;
                if (unique && total > entry.size) std::abort();
            }
            std::int32_t size = 0;
            if (file.Size(size) != kOk || (unique && size != entry.size)) std::abort();
            if (dos.Create(path, 1, file) != kWriteProtected) std::abort();
        }
    }
}

}  // namespace dos::fuzz
