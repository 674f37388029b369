#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace dos {

// DOS names for the host names of one directory, given sorted by bytes: a host name that
// is a valid 8.3 name keeps it upper-cased unless an earlier host name already holds it
// (names that differ only in case); every other name gets the first free VFAT-style alias.
// The same set of host names always gives the same DOS names.
std::vector<std::string> AssignShortNames(const std::vector<std::string>& hostNames);

// One entry of a host directory as DOS sees it.
struct HostEntry {
    std::string hostName;
    std::string dosName;
    bool isDirectory = false;
};

// The visible entries of a host directory, sorted by DOS name. Dangling symbolic links,
// links to directories (never followed, so no loops) and special files are left out.
struct DirectoryListing {
    std::vector<HostEntry> entries;

    const HostEntry* FindDos(std::string_view dosName) const;
    const HostEntry* FindHost(std::string_view hostName) const;
};

// Listings of host directories, kept while the directory's modification time is unchanged.
// Changes made through the drive call Forget; changes by others show in the time stamp.
class ShortNameCache {
  public:
    // 3 when the directory does not exist, 5 when it cannot be read.
    Error Get(const std::string& hostDir, std::shared_ptr<const DirectoryListing>& listing);
    void Forget(const std::string& hostDir);

  private:
    struct Cached {
        std::shared_ptr<const DirectoryListing> listing;
        std::timespec mtime{};
        unsigned long inode = 0;
    };
    std::map<std::string, Cached> cache_;
};

}  // namespace dos
