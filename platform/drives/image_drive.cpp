/*
 * Implements the directory walk and read-only behaviour that every disk-image backend shares. Find
 * starts at the backend's root and goes down one DosParts part at a time. For each directory it
 * calls Read, which caches the directory's entries by their start value together with an index of
 * upper-cased names for binary search. List, Stat and Open all go through Find, and every call
 * that would change the disk returns kWriteProtected. ImageFileHandle keeps its own read position
 * and passes each byte fetch to the reader the backend supplies.
 */
#include "platform/drives/image_drive.h"

#include <algorithm>

#include "platform/drives/dos_names.h"

namespace dos {

namespace {

// Once the cache holds this many directories it is emptied entirely before the next one is added,
// which bounds memory on images with many directories.
constexpr std::size_t kMaxCachedDirectories = 1024;

bool IsDirectory(const ImageEntry& entry) {
    return (entry.info.attr & kAttrDirectory) != 0;
}

// A directory entry that points at the directory itself or at one above it.
bool LeadsBack(const ImageEntry& entry, const std::vector<ImageEntry>& chain) {
    // Directories are told apart by start, so an entry whose start matches any entry in the chain
    // from the root down would send the walk back into a directory already on the path.
    return IsDirectory(entry) && std::any_of(chain.begin(), chain.end(), [&](const ImageEntry& up) {
               return up.start == entry.start;
           });
}

}  // namespace

Error ImageDrive::Read(const ImageEntry& dir, std::shared_ptr<const Directory>& directory) {
    // The cached directory is shared as const, so a caller keeps a valid listing even if the cache
    // is cleared meanwhile.
    if (const auto it = cache_.find(dir.start); it != cache_.end()) {
        directory = it->second;
        return kOk;
    }
    auto fresh = std::make_shared<Directory>();
    if (const Error error = ReadDirectory(dir, fresh->entries); error != kOk) return error;
    // Sorting by exact name fixes the order that List returns; the stable sort keeps the backend's
    // order among equal names.
    std::stable_sort(
        fresh->entries.begin(), fresh->entries.end(),
        [](const ImageEntry& a, const ImageEntry& b) { return a.info.name < b.info.name; });
    fresh->upper.reserve(fresh->entries.size());
    for (std::size_t i = 0; i < fresh->entries.size(); ++i) {
        // Each upper-cased name carries the index of its entry, so the entry can still be found
        // after upper is sorted on its own.
        fresh->upper.emplace_back(UpperAscii(fresh->entries[i].info.name), i);
    }
    // Find binary-searches this vector, so it must stay sorted by upper-cased name; among equal
    // upper-cased names the first in entries order is found.
    std::stable_sort(fresh->upper.begin(), fresh->upper.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (cache_.size() >= kMaxCachedDirectories) cache_.clear();
    cache_[dir.start] = fresh;
    directory = std::move(fresh);
    return kOk;
}

Error ImageDrive::Find(const DosParts& path, std::vector<ImageEntry>& chain) {
    chain.clear();
    // Mount runs first, so a changed medium has already forgotten its cached directories before
    // the root is taken.
    if (const Error error = Mount(); error != kOk) return error;
    ImageEntry root;
    if (const Error error = Root(root); error != kOk) return error;
    chain.push_back(std::move(root));
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool last = i + 1 == path.size();
        // A file reached in the middle of a path cannot be entered, so the path is reported as not
        // found (3).
        if (!IsDirectory(chain.back())) return kPathNotFound;
        std::shared_ptr<const Directory> directory;
        if (const Error error = Read(chain.back(), directory); error != kOk) return error;
        const auto it = std::lower_bound(
            directory->upper.begin(), directory->upper.end(), path[i],
            [](const auto& entry, const std::string& name) { return entry.first < name; });
        // An entry that leads back counts as missing, so a loop in a damaged image is reported as
        // not found instead of being walked.
        if (it == directory->upper.end() || it->first != path[i] ||
            LeadsBack(directory->entries[it->second], chain)) {
            return last ? kFileNotFound : kPathNotFound;
        }
        chain.push_back(directory->entries[it->second]);
    }
    return kOk;
}

Error ImageDrive::List(const DosParts& dir, const std::function<bool(std::string_view)>& want,
                       std::vector<EntryInfo>& entries) {
    entries.clear();
    std::vector<ImageEntry> chain;
    if (const Error error = Find(dir, chain); error != kOk) {
        // Here the path names a directory, so a missing last part means a missing directory and 2
        // becomes 3.
        return error == kFileNotFound ? kPathNotFound : error;
    }
    if (!IsDirectory(chain.back())) return kPathNotFound;
    std::shared_ptr<const Directory> directory;
    if (const Error error = Read(chain.back(), directory); error != kOk) return error;
    for (const ImageEntry& entry : directory->entries) {
        if (!LeadsBack(entry, chain) && want(entry.info.name)) entries.push_back(entry.info);
    }
    return kOk;
}

Error ImageDrive::Stat(const DosParts& path, EntryInfo& info) {
    std::vector<ImageEntry> chain;
    if (const Error error = Find(path, chain); error != kOk) return error;
    info = chain.back().info;
    // The root has no directory entry of its own; it is reported with an empty name and only the
    // directory attribute.
    if (path.empty()) {
        info.name.clear();
        info.attr = kAttrDirectory;
    }
    return kOk;
}

Error ImageDrive::Open(const DosParts& path, OpenMode mode, std::unique_ptr<FileHandle>& file) {
    std::vector<ImageEntry> chain;
    if (const Error error = Find(path, chain); error != kOk) return error;
    // The root and directories cannot be opened as files (5); after that check, only read mode
    // gets through.
    if (path.empty() || IsDirectory(chain.back())) return kAccessDenied;
    if (mode != OpenMode::kRead) return kWriteProtected;
    return OpenFile(chain.back(), file);
}

Error ImageDrive::Create(const DosParts&, std::unique_ptr<FileHandle>&) {
    return kWriteProtected;
}

Error ImageDrive::Delete(const DosParts&) {
    return kWriteProtected;
}

Error ImageDrive::Rename(const DosParts&, const DosParts&) {
    return kWriteProtected;
}

Error ImageDrive::SetAttributes(const DosParts&, std::uint8_t) {
    return kWriteProtected;
}

Error ImageDrive::MakeDirectory(const DosParts&) {
    return kWriteProtected;
}

Error ImageDrive::RemoveDirectory(const DosParts&) {
    return kWriteProtected;
}

Error ImageDrive::WriteLabel(std::string_view) {
    return kWriteProtected;
}

Error ImageDrive::HostPath(const DosParts&, std::string& host) {
    host.clear();
    // host is cleared so that a caller ignoring the error does not act on an earlier value.
    return kInvalidFunction;
}

bool ImageDrive::DosPathOf(std::string_view, DosParts&, std::size_t&) {
    return false;
}

Error ImageFileHandle::Read(void* buffer, std::int64_t bytes, std::int64_t& done) {
    done = 0;
    // Reading at or past the end returns 0 bytes with kOk, as at end of file; Seek can leave the
    // position beyond the size.
    if (bytes <= 0 || position_ >= size_) return kOk;
    // The count is clipped to what remains: size 1000, position 900 and 512 bytes asked gives 100.
    const std::uint64_t count = std::min(static_cast<std::uint64_t>(bytes), size_ - position_);
    if (const Error error = read_(position_, count, static_cast<std::uint8_t*>(buffer));
        error != kOk) {
        return error;
    }
    // The position moves only after the reader succeeds, so a failed read leaves it unchanged.
    position_ += count;
    done = static_cast<std::int64_t>(count);
    return kOk;
}

Error ImageFileHandle::Write(const void*, std::int64_t, std::int64_t& done) {
    done = 0;
    return kWriteProtected;
}

Error ImageFileHandle::Seek(std::int64_t offset) {
    if (offset < 0) return kAccessDenied;
    // Seeking past the size is allowed; the next Read then returns nothing.
    position_ = static_cast<std::uint64_t>(offset);
    return kOk;
}

Error ImageFileHandle::Tell(std::int64_t& offset) {
    offset = static_cast<std::int64_t>(position_);
    return kOk;
}

Error ImageFileHandle::Size(std::int64_t& bytes) {
    bytes = static_cast<std::int64_t>(size_);
    return kOk;
}

Error ImageFileHandle::Truncate() {
    return kWriteProtected;
}

}  // namespace dos
