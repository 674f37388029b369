#pragma once

#include <sys/stat.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/drives/drive.h"
#include "platform/drives/host_attributes.h"
#include "platform/drives/short_names.h"

namespace dos {

// A drive backed by a host directory. Long host names are seen through their 8.3 aliases;
// the volume label is the xattr "user.dos.label" on the root, else the configured one.
// A directory has no media descriptor of its own: the drive is given the one its letter
// would have (0xF0 for a diskette drive, 0xF8 for a fixed disk).
class HostDrive : public Drive {
  public:
    HostDrive(std::string root, std::string configLabel, std::uint8_t media = 0xF8);

    bool Ready() const override;
    Error List(const DosParts& dir, const std::function<bool(std::string_view)>& want,
               std::vector<EntryInfo>& entries) override;
    Error Stat(const DosParts& path, EntryInfo& info) override;
    Error Open(const DosParts& path, OpenMode mode, std::unique_ptr<FileHandle>& file) override;
    Error Create(const DosParts& path, std::unique_ptr<FileHandle>& file) override;
    Error Delete(const DosParts& path) override;
    Error Rename(const DosParts& from, const DosParts& to) override;
    Error Replace(const DosParts& from, const DosParts& to) override;
    Error SetAttributes(const DosParts& path, std::uint8_t attr) override;
    Error MakeDirectory(const DosParts& path) override;
    Error RemoveDirectory(const DosParts& path) override;
    Error FreeSpace(DiskSpace& space) override;
    Error ReadLabel(std::string& label) override;
    Error WriteLabel(std::string_view label) override;
    Error HostPath(const DosParts& path, std::string& host) override;
    bool DosPathOf(std::string_view host, DosParts& parts, std::size_t& matched) override;
    DriveInfo Data() override { return DriveInfo{512, media_}; }
    void Steady(bool steady) override;

  private:
    // Where a DOS path leads on the host. `exists` false: the last name is missing and
    // `host` is the name a new entry gets (the DOS name as given, in UTF-8, in its parent).
    struct Found {
        std::string host;
        std::string parent;
        std::string hostName;
        bool exists = false;
        struct stat st {};
    };
    // 3 when a directory on the way is missing; a missing last name is not an error here.
    Error Find(const DosParts& path, Found& found);
    // Find, and 2 when the last name is missing.
    Error FindExisting(const DosParts& path, Found& found);
    // The status of a host entry, links followed; false when it is not there. While steady,
    // a directory already seen is not asked again.
    bool Status(const std::string& host, struct stat& st);
    // The attribute byte of an entry, its xattr looked up by `lookup` (its path, or its
    // name inside the working directory).
    std::uint8_t Attributes(const std::string& lookup, const std::string& hostName,
                            const struct stat& st);
    // After a change made through the drive in `dir`: its listing is read again and nothing
    // seen before is taken as it was.
    void Changed(const std::string& dir);

    std::string root_;
    std::string realRoot_;
    std::string configLabel_;
    std::uint8_t media_;
    ShortNameCache names_;
    // File systems (by device) that answered that they keep no extended attributes: their
    // entries are not asked again.
    std::vector<dev_t> withoutXattrs_;
    KnownAttributes known_;
    // While steady (a walk over the tree): the status of each directory seen, and its
    // attribute byte once known (-1 before), by host path.
    struct Seen {
        struct stat st {};
        int attr = -1;
    };
    bool steady_ = false;
    std::unordered_map<std::string, Seen> seen_;
};

}  // namespace dos
