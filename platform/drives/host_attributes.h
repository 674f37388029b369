#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/dos_error.h"

namespace dos {

// DOS packed date and time of a host time stamp in local time, 2-second steps. Times
// before 1980 give 1980-01-01 00:00:00; past 2107 (the last DOS year) 2107-12-31 23:59:58.
void PackDosTime(std::time_t when, std::uint16_t& date, std::uint16_t& time);

// Host sizes as DOS reports them: at most 2,147,483,647.
std::int32_t DosSize(std::int64_t bytes);

// The attribute byte of a host entry (`st` from stat, links followed). Read-only: no owner
// write permission (files only); hidden: the name begins with "."; system, archive and
// hidden or read-only set through DOS come from the xattr "user.dos.attrib". Files without
// the xattr report archive set; directories report 16 plus what the xattr adds.
// `xattrs` false: the entry's file system is known to keep no extended attributes, so none
// is looked up; the lookup sets it false when the file system says so.
std::uint8_t HostAttributes(const std::string& path, const std::string& hostName,
                            const struct stat& st, bool& xattrs);

// Stores read-only in the owner write permission (files) and the rest in the xattr.
// 5 when the bits cannot be kept (no xattrs and bits the host cannot show otherwise).
Error SetHostAttributes(const std::string& path, const std::string& hostName, const struct stat& st,
                        std::uint8_t attr);

// Maps a failed host call's errno to a DOS error code.
Error ErrorFromErrno(int error, Error missing);

}  // namespace dos
