#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

// A drive map with the tree as C: (and optionally more letters).
inline DriveMap MapC(const TempTree& tree) {
    DriveMap map;
    map.hostRoot[2] = tree.Root();
    return map;
}

}  // namespace dos::testing
