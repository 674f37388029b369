/*
 * Translates between host file status and DOS metadata: the attribute byte, packed DOS dates and
 * times, sizes capped to 32 bits, and errno values as DOS errors. Attributes are built from three
 * sources: the owner write permission, a leading dot in the name, and the "user.dos.attrib" xattr.
 * ReadStoredAttributes fetches the xattr and KnownAttributes remembers what it returned, keyed by
 * inode and checked against device and status change time. HostAttributes combines that answer
 * with the stat data. SetHostAttributes writes the bits back, splitting read-only off into the
 * permission bits.
 */
#include "platform/drives/host_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/drives/dos.h"

namespace dos {

namespace {

constexpr const char* kAttribXattr = "user.dos.attrib";
// Only these four bits go into the xattr; the directory bit always comes from the host entry
// itself.
constexpr std::uint8_t kStoredBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// Older than this, a change time is settled: coarse file system clocks tick in up to 2 s.
constexpr std::time_t kSettledSeconds = 3;
// When the cache reaches this many entries it is emptied whole rather than trimmed one entry at a
// time.
constexpr std::size_t kMaxKnown = 1 << 16;

}  // namespace

// Format: "0x21". ENODATA means only that this entry has none; ENOTSUP that its file system
// keeps none.
StoredAttributes ReadStoredAttributes(const std::string& path, bool& xattrs) {
    StoredAttributes stored;
    char text[16] = {};
    // At most 15 bytes are read into a zeroed 16-byte buffer, so the text always ends in a NUL
    // that strtoul can stop at.
    const ssize_t length = getxattr(path.c_str(), kAttribXattr, text, sizeof(text) - 1);
    if (length < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) xattrs = false;
    // A value too long for the format is no value, as a missing one is.
    stored.answered = length >= 0 || errno == ENODATA || errno == ERANGE;
    // An empty value counts as answered but absent, just as a missing one does.
    if (length <= 0) return stored;
    char* end = nullptr;
    // Base 0 lets strtoul take "0x21" as hex (33), "33" as decimal and a leading 0 as octal; no
    // digits or a value over 255 leaves the entry answered but without bits.
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text || value > 0xFF) return stored;
    stored.present = true;
    stored.bits = static_cast<std::uint8_t>(value) & kStoredBits;
    return stored;
}

// A hit needs the same inode, device and change time to the nanosecond; chmod or setxattr gives
// the entry a new change time, so the next look-up misses and reads again.
bool KnownAttributes::Find(const struct stat& st, StoredAttributes& stored) const {
    const auto it = known_.find(st.st_ino);
    if (it == known_.end() || it->second.device != st.st_dev ||
        it->second.changed.tv_sec != st.st_ctim.tv_sec ||
        it->second.changed.tv_nsec != st.st_ctim.tv_nsec) {
        return false;
    }
    stored = it->second.stored;
    return true;
}

void KnownAttributes::Keep(const struct stat& st, const StoredAttributes& stored) {
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // Failed look-ups are never kept. With a change time of 100 s, a lookup at now = 103 s is not
    // kept (3 <= 3), while one at 104 s is.
    if (!stored.answered || now.tv_sec - st.st_ctim.tv_sec <= kSettledSeconds) return;
    if (known_.size() >= kMaxKnown) known_.clear();
    known_[st.st_ino] = Known{st.st_dev, st.st_ctim, stored};
}

void PackDosTime(std::time_t when, std::uint16_t& date, std::uint16_t& time) {
    std::tm local{};
    // A failed conversion or any year before 1980 gives year 0, month 1, day 1 with time 0, which
    // is 1980-01-01 00:00:00.
    if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) {
        date = (1 << 5) | 1;
        time = 0;
        return;
    }
    // tm_year counts from 1900, so 207 is 2107, the last year the 7-bit year field can hold; the
    // seconds field 29 stands for 58 s.
    if (local.tm_year > 207) {
        date = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
        time = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    // For 2024-03-15 13:45:31, date is (44 << 9) | (3 << 5) | 15 and time is (13 << 11) | (45 <<
    // 5) | 15; odd seconds round down.
    date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                      local.tm_mday);
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (second / 2));
}

std::int32_t DosSize(std::int64_t bytes) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Negative sizes become 0 and anything above the 32-bit signed maximum is capped at it.
    return static_cast<std::int32_t>(bytes < 0 ? 0 : bytes > kMax ? kMax : bytes);
}

std::uint8_t HostAttributes(const std::string& hostName, const struct stat& st,
                            const StoredAttributes& stored) {
    const bool directory = S_ISDIR(st.st_mode);
    std::uint8_t attr = 0;
    if (directory) {
        attr = kAttrDirectory | (stored.present ? stored.bits : 0);
    } else {
        // For files the stored read-only bit is ignored and the owner write permission alone
        // decides; a file without the xattr shows archive.
        attr = stored.present ? (stored.bits & ~kAttrReadOnly) : kAttrArchive;
        if ((st.st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
    }
    if (!hostName.empty() && hostName[0] == '.') attr |= kAttrHidden;
    return attr;
}

Error SetHostAttributes(const std::string& path, const std::string& hostName, const struct stat& st,
                        std::uint8_t attr) {
    attr &= kStoredBits;
    const bool directory = S_ISDIR(st.st_mode);
    // Writing the xattr needs write permission, so the file is read-only only afterwards.
    const mode_t mode = st.st_mode & 07777;
    // Write permission is granted first, so the xattr can be set even on a read-only file; if this
    // chmod fails, nothing has been changed yet.
    if (!directory && chmod(path.c_str(), mode | S_IWUSR) != 0) {
        return ErrorFromErrno(errno, kFileNotFound);
    }
    char text[8];
    // An 8-bit value always prints as exactly four characters, which is why setxattr is given
    // length 4 and no NUL.
    std::snprintf(text, sizeof(text), "0x%02x", attr);
    Error error = kOk;
    if (setxattr(path.c_str(), kAttribXattr, text, 4, 0) != 0) {
        // Without xattrs only what the host shows by itself can be kept.
        std::uint8_t derived = directory ? 0 : kAttrArchive;
        if (!hostName.empty() && hostName[0] == '.') derived |= kAttrHidden;
        // With ENOTSUP the call still succeeds if the requested bits, apart from read-only, equal
        // what the host shows by itself. For a plain file named FOO, archive alone passes and
        // hidden is refused.
        if (errno != ENOTSUP) {
            error = ErrorFromErrno(errno, kFileNotFound);
        } else if ((attr & ~kAttrReadOnly) != derived) {
            error = kAccessDenied;
        }
    }
    // If setting the attributes failed, the original permission is put back rather than the
    // requested one.
    const bool readOnly = error == kOk ? (attr & kAttrReadOnly) != 0 : (mode & S_IWUSR) == 0;
    // A chmod failure is reported only when no earlier error is already being returned.
    if (!directory && readOnly && chmod(path.c_str(), mode & ~S_IWUSR) != 0 && error == kOk) {
        error = ErrorFromErrno(errno, kFileNotFound);
    }
    return error;
}

// `missing` lets each caller choose what ENOENT means (file or path not found); any errno not
// listed becomes access denied.
Error ErrorFromErrno(int error, Error missing) {
    switch (error) {
        case ENOENT:
            return missing;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case ENOMEM:
            return kNotEnoughMemory;
        case EIO:
            return kReadFault;
        case EROFS:
            return kWriteProtected;
        default:
            return kAccessDenied;
    }
}

}  // namespace dos
