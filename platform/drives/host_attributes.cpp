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
constexpr std::uint8_t kStoredBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// The stored bits, or false when the entry has no (readable) xattr. Format: "0x21".
// ENODATA means only that this entry has none; ENOTSUP that its file system keeps none.
bool StoredAttributes(const std::string& path, std::uint8_t& bits, bool& xattrs) {
    char text[16] = {};
    const ssize_t length = getxattr(path.c_str(), kAttribXattr, text, sizeof(text) - 1);
    if (length < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) xattrs = false;
    if (length <= 0) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text || value > 0xFF) return false;
    bits = static_cast<std::uint8_t>(value) & kStoredBits;
    return true;
}

}  // namespace

void PackDosTime(std::time_t when, std::uint16_t& date, std::uint16_t& time) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) {
        date = (1 << 5) | 1;
        time = 0;
        return;
    }
    if (local.tm_year > 207) {
        date = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
        time = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                      local.tm_mday);
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (second / 2));
}

std::int32_t DosSize(std::int64_t bytes) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(bytes < 0 ? 0 : bytes > kMax ? kMax : bytes);
}

std::uint8_t HostAttributes(const std::string& path, const std::string& hostName,
                            const struct stat& st, bool& xattrs) {
    const bool directory = S_ISDIR(st.st_mode);
    std::uint8_t stored = 0;
    const bool hasStored = xattrs && StoredAttributes(path, stored, xattrs);
    std::uint8_t attr = 0;
    if (directory) {
        attr = kAttrDirectory | stored;
    } else {
        attr = hasStored ? (stored & ~kAttrReadOnly) : kAttrArchive;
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
    if (!directory && chmod(path.c_str(), mode | S_IWUSR) != 0) {
        return ErrorFromErrno(errno, kFileNotFound);
    }
    char text[8];
    std::snprintf(text, sizeof(text), "0x%02x", attr);
    Error error = kOk;
    if (setxattr(path.c_str(), kAttribXattr, text, 4, 0) != 0) {
        // Without xattrs only what the host shows by itself can be kept.
        std::uint8_t derived = directory ? 0 : kAttrArchive;
        if (!hostName.empty() && hostName[0] == '.') derived |= kAttrHidden;
        if (errno != ENOTSUP) {
            error = ErrorFromErrno(errno, kFileNotFound);
        } else if ((attr & ~kAttrReadOnly) != derived) {
            error = kAccessDenied;
        }
    }
    const bool readOnly = error == kOk ? (attr & kAttrReadOnly) != 0 : (mode & S_IWUSR) == 0;
    if (!directory && readOnly && chmod(path.c_str(), mode & ~S_IWUSR) != 0 && error == kOk) {
        error = ErrorFromErrno(errno, kFileNotFound);
    }
    return error;
}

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
