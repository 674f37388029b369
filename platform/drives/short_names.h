#pragma once

#include <sys/stat.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "platform/drives/dos_names.h"

namespace dos {

// A host name that is valid UTF-8 is seen in code page 437 (names in the DOS world are);
// any other is seen byte for byte, bytes above 127 being no name characters.

// The DOS name a host name has by itself, upper-cased (the letters a to z), or "" when it
// needs an alias: a UTF-8 name whose characters all have a code page 437 form that is a
// valid 8.3 name, or another name that is a valid 8.3 name of plain ASCII.
std::string PlainDosName(std::string_view hostName);

// What the alias of a host name is made from: the code page 437 form of a UTF-8 name, one
// "_" for each character that has none; the bytes of any other.
AliasParts HostAliasParts(std::string_view hostName);

// The host name under which a new entry is made for a DOS name: its UTF-8 form, which the
// listing shows again as the same DOS name (plain ASCII names stay as they are).
std::string NewHostName(std::string_view dosName);

// DOS names for the host names of one directory, given sorted by bytes: a host name that
// has a plain DOS name keeps it unless an earlier host name already holds it (names that
// differ only in case); every other name gets the first free VFAT-style alias.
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
    // The same, checked against the status `st` of the directory that the caller has just
    // taken, instead of taking it again.
    Error Get(const std::string& hostDir, const struct stat& st,
              std::shared_ptr<const DirectoryListing>& listing);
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
