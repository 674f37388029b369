#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_map>

#include "platform/dos_error.h"

namespace dos {

// DOS packed date and time of a host time stamp in local time, 2-second steps. Times
// before 1980 give 1980-01-01 00:00:00; past 2107 (the last DOS year) 2107-12-31 23:59:58.
void PackDosTime(std::time_t when, std::uint16_t& date, std::uint16_t& time);

// Host sizes as DOS reports them: at most 2,147,483,647.
std::int32_t DosSize(std::int64_t bytes);

// What the xattr "user.dos.attrib" of a host entry holds.
struct StoredAttributes {
    bool present = false;  // the entry has it, with these bits
    std::uint8_t bits = 0;
    bool answered = false;  // the file system told: false on failure or without xattrs
};

// Looks up the xattr of the entry at `path` (links followed). `xattrs` is set false when
// the file system says it keeps no extended attributes.
StoredAttributes ReadStoredAttributes(const std::string& path, bool& xattrs);

// The attribute byte of a host entry (`st` from stat, links followed). Read-only: no owner
// write permission (files only); hidden: the name begins with "."; system, archive and
// hidden or read-only set through DOS come from the xattr. Files without the xattr report
// archive set; directories report 16 plus what the xattr adds.
std::uint8_t HostAttributes(const std::string& hostName, const struct stat& st,
                            const StoredAttributes& stored);

// What the xattrs of host entries held when last looked up, by device and inode, while the
// entry's status change time is what it was then: changing an xattr gives the entry a new
// one. An answer is not kept when that time was too recent to tell a second change within
// one tick of a coarse file system clock.
class KnownAttributes {
  public:
    bool Find(const struct stat& st, StoredAttributes& stored) const;
    void Keep(const struct stat& st, const StoredAttributes& stored);

  private:
    struct Known {
        dev_t device = 0;
        std::timespec changed{};
        StoredAttributes stored;
    };
    std::unordered_map<ino_t, Known> known_;
};

// Stores read-only in the owner write permission (files) and the rest in the xattr.
// 5 when the bits cannot be kept (no xattrs and bits the host cannot show otherwise).
Error SetHostAttributes(const std::string& path, const std::string& hostName, const struct stat& st,
                        std::uint8_t attr);

// Maps a failed host call's errno to a DOS error code.
Error ErrorFromErrno(int error, Error missing);

}  // namespace dos
