#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/drives/dos.h"

namespace dos::testing {

// A temporary host directory tree, removed again at the end of the test.
class TempTree {
  public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "drivesXXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 root_, std::filesystem::directory_options::skip_permission_denied, ignored)) {
            std::filesystem::permissions(
                entry.path(), std::filesystem::perms::owner_all,
                std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                ignored);
        }
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    void File(const std::string& relative, const std::string& bytes = "") const {
        std::ofstream(Path(relative), std::ios::binary) << bytes;
    }
    void Dir(const std::string& relative) const {
        std::filesystem::create_directories(Path(relative));
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const {
        struct stat st {};
        return lstat(Path(relative).c_str(), &st) == 0;
    }
    // Whether this file system keeps user xattrs (label and attribute tests need them).
    bool HasUserXattrs() const {
        const std::string probe = Path(".xattr-probe");
        File(".xattr-probe");
        const bool ok = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
        unlink(probe.c_str());
        return ok;
    }

  private:
    std::string root_;
};

// The names a search finds, in order; `first` gets what FindFirst returned.
inline std::vector<std::string> FoundNames(Dos& dos, const std::string& pattern, std::uint8_t mask,
                                           Error* first = nullptr) {
    std::vector<std::string> names;
    FindData found;
    Error error = dos.FindFirst(pattern, mask, found);
    if (first != nullptr) *first = error;
    while (error == kOk) {
        names.push_back(found.name);
        error = dos.FindNext(found);
    }
    if (!names.empty()) {
        EXPECT_EQ(error, kNoMoreFiles);
    }
    return names;
}

// A file read to its end in records of `recordSize` bytes (a partial last record is not
// returned); the error of the open or of the read that failed.
inline Error ReadToEnd(Dos& dos, const std::string& path, std::int32_t recordSize,
                       std::string& bytes) {
    bytes.clear();
    File file;
    if (const Error error = dos.Open(path, OpenMode::kRead, recordSize, file); error != kOk) {
        return error;
    }
    std::vector<char> buffer(static_cast<std::size_t>(recordSize) * 3);
    for (;;) {
        std::int32_t done = 0;
        if (const Error error = file.Read(buffer.data(), 3, done); error != kOk) return error;
        if (done == 0) return kOk;
        bytes.append(buffer.data(), static_cast<std::size_t>(done) * recordSize);
    }
}

// A drive map with the tree as C: (and optionally more letters).
inline DriveMap MapC(const TempTree& tree) {
    DriveMap map;
    map.hostRoot[2] = tree.Root();
    return map;
}

}  // namespace dos::testing
