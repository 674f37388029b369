/*
 * Presents a host directory tree as a DOS drive. Find resolves each DOS path one component at a
 * time through the names_ listings, which map DOS names to host names. While the drive is steady,
 * directory stat results and attributes are kept in seen_; every change to a directory calls
 * Changed, which drops that listing and all of seen_. Attributes come from HostAttributes through
 * the known_ xattr cache; devices found without xattr support are recorded and never asked again.
 * DosPathOf maps the other way, from a host path back to DOS parts.
 */
#include "platform/drives/host_drive.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/drives/disk_space.h"
#include "platform/drives/dos_names.h"
#include "platform/drives/host_attributes.h"
#include "platform/drives/host_file.h"

namespace dos {

namespace {

// The volume label lives as an xattr on the root directory of the drive.
constexpr const char* kLabelXattr = "user.dos.label";

// Adds a slash only when `dir` lacks one, so Join("/", "x") is "/x".
std::string Join(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// "/a/b/../c/" becomes "/a/c"; a lone "/" is kept as it is.
std::string Normalized(std::string_view path) {
    std::string text = std::filesystem::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// While it lives the process works in the directory `dir` (an open descriptor), so that a
// look-up by name needs no walk down a full path: there is no extended-attribute call
// relative to a descriptor. The working directory of before comes back at the end.
class WorkingIn {
  public:
    // saved_ holds the previous working directory. active_ is set only when both the save and the
    // fchdir succeeded; when it is false, callers fall back to full paths.
    explicit WorkingIn(int dir) : saved_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
        active_ = saved_ >= 0 && ::fchdir(dir) == 0;
    }
    ~WorkingIn() {
        // Nothing more can be done when going back fails.
        if (active_ && ::fchdir(saved_) != 0) active_ = false;
        if (saved_ >= 0) ::close(saved_);
    }
    // Copying is deleted so that saved_ is closed and restored only once.
    WorkingIn(const WorkingIn&) = delete;
    WorkingIn& operator=(const WorkingIn&) = delete;
    bool Active() const { return active_; }

  private:
    int saved_;
    bool active_ = false;
};

// The rest of `path` below `root`, or false when `path` is not inside it.
bool Below(const std::string& root, const std::string& path, std::string& rest) {
    // An empty root never matches. For "/" the rest is everything after the leading slash, so "/"
    // itself gives an empty rest.
    if (root.empty()) return false;
    if (root == "/") {
        rest = path.substr(1);
        return path[0] == '/';
    }
    // The prefix must end at a slash: root "/data" accepts "/data" (empty rest) and "/data/x"
    // (rest "x"), but not "/database".
    if (path.compare(0, root.size(), root) != 0) return false;
    if (path.size() == root.size()) {
        rest.clear();
        return true;
    }
    if (path[root.size()] != '/') return false;
    rest = path.substr(root.size() + 1);
    return true;
}

// Makes the entries of a host directory durable, as fsync does for a file's data.
Error SyncDirectory(const std::string& dir) {
    // Even failing to open the directory counts as a write fault, since the caller only needs to
    // know whether the entries are durable.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return kWriteFault;
    // Some file systems cannot sync a directory: they have nothing else to offer.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced ? kOk : kWriteFault;
}

// An entry's name, date, time and size; its attributes are the caller's to give.
EntryInfo Described(const std::string& dosName, const struct stat& st) {
    // Date and time come from the modification time; directories report size 0.
    EntryInfo info;
    info.name = dosName;
    PackDosTime(st.st_mtim.tv_sec, info.date, info.time);
    info.size = S_ISDIR(st.st_mode) ? 0 : DosSize(st.st_size);
    return info;
}

}  // namespace

HostDrive::HostDrive(std::string root, std::string configLabel, std::uint8_t media)
    : root_(Normalized(root)), configLabel_(std::move(configLabel)), media_(media) {
    char real[PATH_MAX];
    // The resolved root lets DosPathOf also accept host paths that reach the drive through
    // symbolic links; if resolution fails, the plain root is used.
    realRoot_ = realpath(root_.c_str(), real) != nullptr ? std::string(real) : root_;
}

bool HostDrive::Ready() const {
    // A cached status of the root counts as ready without calling stat again.
    if (seen_.contains(root_)) return true;
    struct stat st {};
    return stat(root_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void HostDrive::Steady(bool steady) {
    // Switching modes always drops seen_, so no status cached under the old mode is reused.
    steady_ = steady;
    seen_.clear();
}

bool HostDrive::Status(const std::string& host, struct stat& st) {
    if (const auto it = seen_.find(host); it != seen_.end()) {
        st = it->second.st;
        return true;
    }
    if (stat(host.c_str(), &st) != 0) return false;
    // Only directories are cached, and only while steady_; files are stat'd on every call.
    if (steady_ && S_ISDIR(st.st_mode)) seen_[host].st = st;
    return true;
}

void HostDrive::Changed(const std::string& dir) {
    names_.Forget(dir);
    // The whole of seen_ is dropped, not just the entries under `dir`.
    seen_.clear();
}

// A missing last component still returns kOk with exists false, plus the host name NewHostName
// would give it, so callers that create entries can use found.host. Any missing or non-directory
// component before the last gives kPathNotFound. An empty path stats the root itself.
Error HostDrive::Find(const DosParts& path, Found& found) {
    found = Found{};
    found.host = root_;
    for (std::size_t i = 0; i < path.size(); ++i) {
        struct stat st {};
        std::shared_ptr<const DirectoryListing> listing;
        // When the directory cannot be stat'd, a zero mode is passed on and names_.Get decides
        // what that means.
        if (!Status(found.host, st)) st.st_mode = 0;
        if (const Error error = names_.Get(found.host, st, listing); error != kOk) return error;
        const HostEntry* entry = listing->FindDos(path[i]);
        const bool last = i + 1 == path.size();
        if (!last && (entry == nullptr || !entry->isDirectory)) return kPathNotFound;
        found.parent = found.host;
        found.hostName = entry != nullptr ? entry->hostName : NewHostName(path[i]);
        found.host = Join(found.parent, found.hostName);
        if (entry == nullptr) return kOk;
    }
    // A listed entry that cannot be stat'd, for example one removed meanwhile, leaves exists
    // false.
    if (!Status(found.host, found.st)) return kOk;
    found.exists = true;
    return kOk;
}

Error HostDrive::FindExisting(const DosParts& path, Found& found) {
    if (const Error error = Find(path, found); error != kOk) return error;
    return found.exists ? kOk : kFileNotFound;
}

std::uint8_t HostDrive::Attributes(const std::string& lookup, const std::string& hostName,
                                   const struct stat& st) {
    StoredAttributes stored;
    // The known_ cache is checked first. The xattr is read only on devices not yet found without
    // xattr support; once a device is found lacking it, it is recorded and never asked again.
    if (known_.Find(st, stored)) return HostAttributes(hostName, st, stored);
    if (std::find(withoutXattrs_.begin(), withoutXattrs_.end(), st.st_dev) ==
        withoutXattrs_.end()) {
        bool xattrs = true;
        stored = ReadStoredAttributes(lookup, xattrs);
        if (xattrs) {
            known_.Keep(st, stored);
        } else {
            withoutXattrs_.push_back(st.st_dev);
        }
    }
    return HostAttributes(hostName, st, stored);
}

Error HostDrive::List(const DosParts& dir, const std::function<bool(std::string_view)>& want,
                      std::vector<EntryInfo>& entries) {
    entries.clear();
    Found found;
    if (const Error error = Find(dir, found); error != kOk) return error;
    if (!found.exists || !S_ISDIR(found.st.st_mode)) return kPathNotFound;
    std::shared_ptr<const DirectoryListing> listing;
    if (const Error error = names_.Get(found.host, found.st, listing); error != kOk) return error;
    // Each entry's status and attributes relative to the open directory, without walking
    // its path again.
    const int dirFd = ::open(found.host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return ErrorFromErrno(errno, kPathNotFound);
    {
        // The working directory moves only where xattrs may exist, because only getxattr gains
        // from relative names. The block ends before dirFd is closed, so the old working directory
        // is restored first.
        std::optional<WorkingIn> here;
        if (std::find(withoutXattrs_.begin(), withoutXattrs_.end(), found.st.st_dev) ==
            withoutXattrs_.end()) {
            here.emplace(dirFd);
        }
        for (const HostEntry& entry : listing->entries) {
            if (!want(entry.dosName)) continue;
            struct stat st {};
            if (fstatat(dirFd, entry.hostName.c_str(), &st, 0) != 0) continue;  // gone meanwhile
            // Relative names are valid only while the chdir took effect; otherwise the full host
            // path is used.
            const bool relative = here && here->Active();
            EntryInfo info = Described(entry.dosName, st);
            info.attr = Attributes(relative ? entry.hostName : Join(found.host, entry.hostName),
                                   entry.hostName, st);
            // Subdirectory status and attributes are cached so that later Find and Stat calls on
            // them need no host call.
            if (steady_ && S_ISDIR(st.st_mode)) {
                seen_[Join(found.host, entry.hostName)] = Seen{st, info.attr};
            }
            entries.push_back(std::move(info));
        }
    }
    ::close(dirFd);
    return kOk;
}

Error HostDrive::Stat(const DosParts& path, EntryInfo& info) {
    Found found;
    if (const Error error = FindExisting(path, found); error != kOk) return error;
    info = Described(path.empty() ? "" : path.back(), found.st);
    // The root reports just the directory bit and takes no xattr look-up.
    if (path.empty()) {
        info.attr = kAttrDirectory;
        return kOk;
    }
    const auto seen = seen_.find(found.host);
    // A non-negative attr in seen_ is one stored by List or by an earlier Stat.
    if (seen != seen_.end() && seen->second.attr >= 0) {
        info.attr = static_cast<std::uint8_t>(seen->second.attr);
        return kOk;
    }
    info.attr = Attributes(found.host, found.hostName, found.st);
    // Fills in the attributes of an entry that Status cached without them.
    if (seen != seen_.end()) seen->second.attr = info.attr;
    return kOk;
}

Error HostDrive::Open(const DosParts& path, OpenMode mode, std::unique_ptr<FileHandle>& file) {
    Found found;
    if (const Error error = FindExisting(path, found); error != kOk) return error;
    if (S_ISDIR(found.st.st_mode)) return kAccessDenied;
    // Checked here rather than left to open(): a DOS read-only file stays read-only for root.
    if (mode != OpenMode::kRead && (found.st.st_mode & S_IWUSR) == 0) return kAccessDenied;
    const int flags = mode == OpenMode::kRead    ? O_RDONLY
                      : mode == OpenMode::kWrite ? O_WRONLY
                                                 : O_RDWR;
    const int fd = ::open(found.host.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return ErrorFromErrno(errno, kFileNotFound);
    file = std::make_unique<HostFile>(fd);
    return kOk;
}

Error HostDrive::Create(const DosParts& path, std::unique_ptr<FileHandle>& file) {
    if (path.empty()) return kAccessDenied;
    Found found;
    if (const Error error = Find(path, found); error != kOk) return error;
    int fd = -1;
    // An existing file is truncated; an existing directory or read-only file is refused.
    if (found.exists) {
        if (S_ISDIR(found.st.st_mode) || (found.st.st_mode & S_IWUSR) == 0) return kAccessDenied;
        fd = ::open(found.host.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
    } else {
        // O_EXCL and O_NOFOLLOW make the call fail, rather than follow, when a link or some other
        // entry already sits at the name; mode 0666 is then reduced by the umask. The listing is
        // dropped even if the open fails.
        fd = ::open(found.host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        Changed(found.parent);
    }
    // ENOENT here is reported as path not found.
    if (fd < 0) return ErrorFromErrno(errno, kPathNotFound);
    file = std::make_unique<HostFile>(fd);
    return kOk;
}

Error HostDrive::Delete(const DosParts& path) {
    if (path.empty()) return kAccessDenied;
    Found found;
    if (const Error error = FindExisting(path, found); error != kOk) return error;
    if (S_ISDIR(found.st.st_mode) || (found.st.st_mode & S_IWUSR) == 0) return kAccessDenied;
    // The listing is dropped before the unlink, so it is refreshed whether or not the unlink
    // succeeds.
    Changed(found.parent);
    return ::unlink(found.host.c_str()) == 0 ? kOk : ErrorFromErrno(errno, kFileNotFound);
}

Error HostDrive::Rename(const DosParts& from, const DosParts& to) {
    if (from.empty() || to.empty()) return kAccessDenied;
    Found source;
    if (const Error error = FindExisting(from, source); error != kOk) return error;
    Found target;
    if (const Error error = Find(to, target); error != kOk) return error;
    // Rename never overwrites an entry DOS can see; Replace is the one that overwrites.
    if (target.exists) return kAccessDenied;
    // DOS renames a directory only in place; moving it elsewhere is refused.
    if (S_ISDIR(source.st.st_mode) && source.parent != target.parent) return kAccessDenied;
    struct stat st {};
    if (lstat(target.host.c_str(), &st) == 0) return kAccessDenied;  // a hidden host entry
    Changed(source.parent);
    Changed(target.parent);
    if (::rename(source.host.c_str(), target.host.c_str()) != 0) {
        return ErrorFromErrno(errno, kFileNotFound);
    }
    return kOk;
}

// Moves a file over a writable existing file or onto a new name, then syncs the directories so the
// swap persists.
Error HostDrive::Replace(const DosParts& from, const DosParts& to) {
    if (from.empty() || to.empty()) return kAccessDenied;
    Found source;
    if (const Error error = FindExisting(from, source); error != kOk) return error;
    if (S_ISDIR(source.st.st_mode)) return kAccessDenied;
    Found target;
    if (const Error error = Find(to, target); error != kOk) return error;
    if (target.exists) {
        // As Delete refuses them: a read-only file is not replaced behind the user's back.
        if (S_ISDIR(target.st.st_mode) || (target.st.st_mode & S_IWUSR) == 0) return kAccessDenied;
    } else if (struct stat st{}; lstat(target.host.c_str(), &st) == 0) {
        return kAccessDenied;  // a host entry DOS does not see (a special file, a bad link)
    }
    Changed(source.parent);
    Changed(target.parent);
    // rename(2) swaps the name over in one step: the old file or the new one, never none.
    if (::rename(source.host.c_str(), target.host.c_str()) != 0) {
        return ErrorFromErrno(errno, kFileNotFound);
    }
    // The target's directory is synced first. The source's directory is synced only when it
    // differs and the first sync succeeded, so the first failure is what gets returned.
    const Error synced = SyncDirectory(target.parent);
    if (source.parent != target.parent && synced == kOk) return SyncDirectory(source.parent);
    return synced;
}

Error HostDrive::SetAttributes(const DosParts& path, std::uint8_t attr) {
    if (path.empty()) return kAccessDenied;
    Found found;
    if (const Error error = FindExisting(path, found); error != kOk) return error;
    // The cached attributes are dropped so Stat reads them again; the write itself gives the entry
    // a new change time, so known_ misses on its own.
    seen_.erase(found.host);
    return SetHostAttributes(found.host, found.hostName, found.st, attr);
}

Error HostDrive::MakeDirectory(const DosParts& path) {
    if (path.empty()) return kAccessDenied;
    Found found;
    if (const Error error = Find(path, found); error != kOk) return error;
    if (found.exists) return kAccessDenied;
    Changed(found.parent);
    // Mode 0777 is reduced by the umask.
    return ::mkdir(found.host.c_str(), 0777) == 0 ? kOk : ErrorFromErrno(errno, kPathNotFound);
}

Error HostDrive::RemoveDirectory(const DosParts& path) {
    if (path.empty()) return kAccessDenied;
    Found found;
    if (const Error error = Find(path, found); error != kOk) return error;
    if (!found.exists || !S_ISDIR(found.st.st_mode)) return kPathNotFound;
    Changed(found.parent);
    // The removed directory's own listing is dropped as well as its parent's.
    Changed(found.host);
    return ::rmdir(found.host.c_str()) == 0 ? kOk : ErrorFromErrno(errno, kPathNotFound);
}

Error HostDrive::FreeSpace(DiskSpace& space) {
    struct statvfs vfs {};
    if (statvfs(root_.c_str(), &vfs) != 0) return kDriveNotReady;
    const auto unit = static_cast<std::uint64_t>(vfs.f_frsize);
    // Totals are fragment size times block counts, and free space counts only the blocks available
    // to unprivileged users; both pass through CapDiskSpace.
    space = CapDiskSpace(unit * vfs.f_blocks, unit * vfs.f_bavail);
    return kOk;
}

Error HostDrive::ReadLabel(std::string& label) {
    char text[256];
    const ssize_t length = getxattr(root_.c_str(), kLabelXattr, text, sizeof(text));
    // An empty xattr is a deleted label: it hides the configured one too.
    label = length >= 0 ? std::string(text, static_cast<std::size_t>(length)) : configLabel_;
    // The label is cut to 11 characters first and then has trailing spaces removed, so a
    // configured "WORK  " reads as "WORK".
    if (label.size() > 11) label.resize(11);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return kOk;
}

Error HostDrive::WriteLabel(std::string_view label) {
    // The label is stored as given, with any failure reported as access denied; ReadLabel does the
    // cutting to 11 characters.
    if (setxattr(root_.c_str(), kLabelXattr, label.data(), label.size(), 0) != 0) {
        return kAccessDenied;
    }
    return kOk;
}

Error HostDrive::HostPath(const DosParts& path, std::string& host) {
    Found found;
    if (const Error error = Find(path, found); error != kOk) return error;
    // A path whose last component does not exist still yields the host path a new entry would get.
    host = found.host;
    return kOk;
}

// Tries root_ and then realRoot_; `matched` is the length of the root prefix that matched. For
// root_ "/srv/dos" and "/srv/dos/Games/new.txt", matched is 8, Games maps through its listing and,
// when new.txt is not yet there, it becomes PlainDosName("new.txt").
bool HostDrive::DosPathOf(std::string_view host, DosParts& parts, std::size_t& matched) {
    const std::string path = Normalized(host);
    std::string rest;
    const std::string* root = &root_;
    if (!Below(root_, path, rest)) {
        root = &realRoot_;
        if (!Below(realRoot_, path, rest)) return false;
    }
    matched = root->size();
    parts.clear();
    // Listings are fetched under root_ even when the match was on realRoot_, because the rest of
    // the path is the same below both.
    std::string dir = root_;
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        const std::string name = rest.substr(start, end - start);
        const bool last = end == rest.size();
        std::shared_ptr<const DirectoryListing> listing;
        if (names_.Get(dir, listing) != kOk) return false;
        const HostEntry* entry = listing->FindHost(name);
        // A component before the last must be an existing directory; only the last may be a name
        // still to be made, and only if it has a plain DOS form.
        if (entry != nullptr && (last || entry->isDirectory)) {
            parts.push_back(entry->dosName);
        } else if (std::string plain = PlainDosName(name); last && !plain.empty()) {
            parts.push_back(std::move(plain));  // a file still to be made
        } else {
            return false;
        }
        dir = Join(dir, name);
        start = end + 1;
    }
    return true;
}

}  // namespace dos
