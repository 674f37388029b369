/*
 * Gives each entry of a host directory a DOS 8.3 name and keeps those listings per directory.
 * ReadListing reads the host directory, drops the entries that Classify refuses, sorts the host
 * names by bytes and passes them to AssignShortNames. AssignShortNames first hands out the plain
 * names and then the aliases. The result is sorted by DOS name so that FindDos can binary-search
 * it. ShortNameCache::Get reuses a listing while the directory's modification time and inode are
 * unchanged, and Forget drops one.
 */
#include "platform/drives/short_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>

#include "platform/screen/cp437.h"

namespace dos {

namespace {

// The code page 437 form of a host name in UTF-8 with characters above 127, a character
// without one as "_" and counted in `unmapped`. False for a name that is not UTF-8 and for
// plain ASCII, which is taken byte for byte as it always was.
bool Cp437Form(std::string_view hostName, std::string& form, int& unmapped) {
    form.clear();
    unmapped = 0;
    // An ASCII-only name returns false here, so the caller applies the byte-for-byte rules to it.
    if (std::all_of(hostName.begin(), hostName.end(), [](char c) { return (c & 0x80) == 0; })) {
        return false;
    }
    while (!hostName.empty()) {
        char32_t ch = 0;
        const int used = DecodeUtf8(hostName, ch);
        // A malformed UTF-8 sequence abandons the code page form, and the whole name is then
        // treated as bytes.
        if (used <= 0) return false;
        const std::optional<std::uint8_t> byte = UnicodeToCp437(ch);
        if (!byte) ++unmapped;
        // An unmapped character still takes one '_' position, so the alias keeps a place for each
        // character.
        form += static_cast<char>(byte.value_or('_'));
        hostName.remove_prefix(static_cast<std::size_t>(used));
    }
    return true;
}

}  // namespace

std::string PlainDosName(std::string_view hostName) {
    std::string form;
    int unmapped = 0;
    if (Cp437Form(hostName, form, unmapped)) {
        // Any unmapped character rules out a plain name, so such a name always gets an alias.
        return unmapped == 0 && IsValidCp437Name(form) ? UpperAscii(form) : std::string();
    }
    return IsValidDosName(hostName) ? UpperAscii(hostName) : std::string();
}

AliasParts HostAliasParts(std::string_view hostName) {
    std::string form;
    int unmapped = 0;
    return Cp437Form(hostName, form, unmapped) ? Cp437AliasPartsOf(form) : AliasPartsOf(hostName);
}

std::string NewHostName(std::string_view dosName) {
    return Cp437ToUtf8(dosName);
}

// Plain names are all claimed in a first pass, in input order, before any alias is made. For
// example, in byte order "README.TXT" comes before "readme.txt", so it keeps README.TXT and the
// other gets an alias in the second pass.
std::vector<std::string> AssignShortNames(const std::vector<std::string>& hostNames) {
    std::vector<std::string> dosNames(hostNames.size());
    std::set<std::string> taken;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        std::string plain = PlainDosName(hostNames[i]);
        if (!plain.empty() && taken.insert(plain).second) dosNames[i] = std::move(plain);
    }
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        if (!dosNames[i].empty()) continue;
        const AliasParts parts = HostAliasParts(hostNames[i]);
        // Tries n = 1, 2, ... and takes the first alias that no entry holds yet, whether that
        // entry has a plain name or an earlier alias.
        for (int n = 1;; ++n) {
            std::string alias = AliasName(parts, n);
            if (taken.insert(alias).second) {
                dosNames[i] = std::move(alias);
                break;
            }
        }
    }
    return dosNames;
}

const HostEntry* DirectoryListing::FindDos(std::string_view dosName) const {
    // This binary search works only because ReadListing leaves the entries sorted by dosName with
    // this same < comparison.
    const auto it = std::lower_bound(
        entries.begin(), entries.end(), dosName,
        [](const HostEntry& entry, std::string_view name) { return entry.dosName < name; });
    return it != entries.end() && it->dosName == dosName ? &*it : nullptr;
}

const HostEntry* DirectoryListing::FindHost(std::string_view hostName) const {
    // A linear scan is used because the entries are ordered by DOS name, not by host name.
    for (const HostEntry& entry : entries) {
        if (entry.hostName == hostName) return &entry;
    }
    return nullptr;
}

namespace {

// Whether a directory entry is shown, and as what. Links are followed to a file only.
bool Classify(int dirFd, const dirent& d, bool& isDirectory) {
    // d_type already settles directories and regular files without a stat.
    if (d.d_type == DT_DIR || d.d_type == DT_REG) {
        isDirectory = d.d_type == DT_DIR;
        return true;
    }
    // Links, and file systems that report no type, need fstatat; the first call does not follow
    // links, so it tells whether the entry is a link.
    if (d.d_type != DT_LNK && d.d_type != DT_UNKNOWN) return false;
    struct stat st {};
    if (fstatat(dirFd, d.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    const bool link = S_ISLNK(st.st_mode);
    // A dangling link fails this second fstatat and is left out.
    if (link && fstatat(dirFd, d.d_name, &st, 0) != 0) return false;
    if (S_ISREG(st.st_mode)) {
        isDirectory = false;
        return true;
    }
    // Only a real directory is shown here. A link that reaches a directory gives false, and so do
    // sockets, FIFOs and devices.
    isDirectory = true;
    return S_ISDIR(st.st_mode) && !link;
}

Error ReadListing(const std::string& hostDir, DirectoryListing& listing) {
    DIR* dir = opendir(hostDir.c_str());
    // Permission errors become access denied; any other failure to open counts as path not found.
    if (dir == nullptr) return errno == EACCES || errno == EPERM ? kAccessDenied : kPathNotFound;
    std::vector<std::pair<std::string, bool>> found;
    while (const dirent* d = readdir(dir)) {
        const std::string_view name = d->d_name;
        if (name == "." || name == "..") continue;
        bool isDirectory = false;
        if (Classify(dirfd(dir), *d, isDirectory)) found.emplace_back(name, isDirectory);
    }
    closedir(dir);
    // Sorting the pairs puts the host names in byte order, which AssignShortNames needs to give
    // the same names for the same directory each time.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (const auto& entry : found) names.push_back(entry.first);
    std::vector<std::string> dosNames = AssignShortNames(names);
    listing.entries.clear();
    for (std::size_t i = 0; i < found.size(); ++i) {
        listing.entries.push_back({found[i].first, std::move(dosNames[i]), found[i].second});
    }
    // Sorted again by DOS name, for FindDos.
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const HostEntry& a, const HostEntry& b) { return a.dosName < b.dosName; });
    return kOk;
}

bool SameTime(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A directory changed twice within one tick of the file system's coarse clock keeps its
// time stamp; a listing read that soon after the last change is not kept.
bool SettledSince(const std::timespec& mtime) {
    // True once the time stamp is more than 0.1 s old; a modification time in the future gives a
    // negative age and false.
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double age = static_cast<double>(now.tv_sec - mtime.tv_sec) +
                       static_cast<double>(now.tv_nsec - mtime.tv_nsec) / 1e9;
    return age > 0.1;
}

constexpr std::size_t kMaxCachedDirectories = 256;

}  // namespace

Error ShortNameCache::Get(const std::string& hostDir,
                          std::shared_ptr<const DirectoryListing>& listing) {
    struct stat st {};
    // A failed stat leaves a mode that is no directory, so the second Get reports path not found.
    if (stat(hostDir.c_str(), &st) != 0) st.st_mode = 0;
    return Get(hostDir, st, listing);
}

Error ShortNameCache::Get(const std::string& hostDir, const struct stat& st,
                          std::shared_ptr<const DirectoryListing>& listing) {
    // A path that is gone, or is no longer a directory, also drops any cached listing.
    if (!S_ISDIR(st.st_mode)) {
        cache_.erase(hostDir);
        return kPathNotFound;
    }
    const auto it = cache_.find(hostDir);
    // The inode check catches a directory replaced by another one with the same modification time.
    if (it != cache_.end() && SameTime(it->second.mtime, st.st_mtim) &&
        it->second.inode == st.st_ino) {
        listing = it->second.listing;
        return kOk;
    }
    auto fresh = std::make_shared<DirectoryListing>();
    // On failure `listing` and the cache are left as they were.
    if (const Error error = ReadListing(hostDir, *fresh); error != kOk) return error;
    listing = fresh;
    // A listing read too soon after the last change is returned but not kept, and any older cached
    // one is dropped, so the next call reads the directory again.
    if (!SettledSince(st.st_mtim)) {
        cache_.erase(hostDir);
        return kOk;
    }
    // When full, the whole cache is cleared rather than one entry; callers that still hold a
    // shared_ptr keep their listings.
    if (cache_.size() >= kMaxCachedDirectories) cache_.clear();
    cache_[hostDir] = Cached{fresh, st.st_mtim, static_cast<unsigned long>(st.st_ino)};
    return kOk;
}

void ShortNameCache::Forget(const std::string& hostDir) {
    cache_.erase(hostDir);
}

}  // namespace dos
