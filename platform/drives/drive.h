#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives/dos.h"
#include "platform/drives/dos_path.h"
#include "platform/drives/file_handle.h"

namespace dos {

// One directory entry as the drive reports it.
struct EntryInfo {
    std::string name;  // DOS 8.3 name, upper case
    std::uint8_t attr = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::int32_t size = 0;
};

// What a drive did when asked to move to its next medium (Ctrl-F4).
enum class MediumChange {
    kSingle,  // the drive has one medium only
    kMoved,   // the next medium is in
    kBusy,    // a file on the drive is open: the medium stays
};

// What backs one drive letter: a host directory or a disk image. Paths come
// checked and absolute (DosParts); Dos handles drive letters, current directories and
// "." and "..". Unless said otherwise, a missing directory on the way is 3, a missing
// last name is 2.
class Drive {
  public:
    virtual ~Drive() = default;

    virtual bool Ready() const = 0;

    // The entries of a directory whose DOS names `want` accepts, sorted by DOS name,
    // without "." and "..". 3 when the directory is missing, 5 when it cannot be read.
    virtual Error List(const DosParts& dir, const std::function<bool(std::string_view)>& want,
                       std::vector<EntryInfo>& entries) = 0;
    // The entry a path names; the root is a directory with an empty name.
    virtual Error Stat(const DosParts& path, EntryInfo& info) = 0;

    virtual Error Open(const DosParts& path, OpenMode mode, std::unique_ptr<FileHandle>& file) = 0;
    virtual Error Create(const DosParts& path, std::unique_ptr<FileHandle>& file) = 0;
    virtual Error Delete(const DosParts& path) = 0;
    virtual Error Rename(const DosParts& from, const DosParts& to) = 0;
    // Puts the file `from` in the place of the file `to` in one step: `to` (which may be
    // missing) is never absent while `from` takes its name, and the change is on the disk
    // when kOk returns. A directory or a read-only `to` is 5. On an error nothing changed,
    // except 29 from flushing the directory after the rename. A drive that cannot write
    // refuses it as write-protected.
    virtual Error Replace(const DosParts& from, const DosParts& to) {
        (void)from;
        (void)to;
        return kWriteProtected;
    }
    virtual Error SetAttributes(const DosParts& path, std::uint8_t attr) = 0;
    virtual Error MakeDirectory(const DosParts& path) = 0;
    virtual Error RemoveDirectory(const DosParts& path) = 0;

    virtual Error FreeSpace(DiskSpace& space) = 0;

    // The volume label, "" when there is none. Writing "" removes it.
    virtual Error ReadLabel(std::string& label) = 0;
    virtual Error WriteLabel(std::string_view label) = 0;

    // Host path of a DOS path (the last name may be missing: the name it would get).
    virtual Error HostPath(const DosParts& path, std::string& host) = 0;
    // The DOS path of an absolute host path inside this drive; `matched` is the length of
    // the drive's root that matched, to pick the deepest drive. False when outside.
    virtual bool DosPathOf(std::string_view host, DosParts& parts, std::size_t& matched) = 0;

    // DOS drive data (1Ch): the medium's bytes per sector and media descriptor byte.
    virtual DriveInfo Data() { return DriveInfo{512, 0xF8}; }
    // Moves a drive that holds several media (disk images) to its next one.
    virtual MediumChange NextMedium() { return MediumChange::kSingle; }
    // While steady, a drive may take a directory it has already looked at as unchanged
    // instead of asking the disk again; what it changes itself still shows at once.
    virtual void Steady(bool steady) { (void)steady; }
};

}  // namespace dos
