#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace dos {

// Attribute bits of a directory entry, as DOS numbers them.
inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrVolumeLabel = 0x08;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;
inline constexpr std::uint8_t kAttrAnyEntry = 63;  // find mask: every entry
inline constexpr std::uint8_t kAttrAnyFile = 39;   // find mask: files, hidden and system ones too

// What each drive letter maps to (a host directory, one or more disk images; see
// MakeDrive), and the labels of dos.conf. Index 0 is A:. An empty value: not mapped.
struct DriveMap {
    std::array<std::string, 26> hostRoot;
    std::array<std::string, 26> label;
};

class BiosDisk;
class Drive;
class FileHandle;
struct SearchState;

// One entry found by FindFirst / FindNext (what DOS leaves in the transfer area).
struct FindData {
    std::uint8_t attr = 0;
    std::uint16_t time = 0;               // DOS packed time: hour << 11 | minute << 5 | second / 2
    std::uint16_t date = 0;               // DOS packed date: (year - 1980) << 9 | month << 5 | day
    std::int32_t size = 0;                // at most 2,147,483,647
    std::string name;                     // the DOS 8.3 name, upper case, "NAME.EXT" or "NAME"
    std::shared_ptr<SearchState> search;  // the rest of the search; opaque to callers
};

// DOS free disk space (36h).
struct DiskSpace {
    std::uint16_t sectorsPerCluster = 0;
    std::uint16_t freeClusters = 0;
    std::uint16_t bytesPerSector = 0;
    std::uint16_t totalClusters = 0;
};

// What Ctrl-F4 did to the drives that hold several media.
enum class MediaSwap {
    kNone,     // no drive has more than one medium
    kSwapped,  // each such drive has its next medium in
    kRefused,  // a file open on such a drive kept its medium (the others moved)
};

// DOS drive data (1Ch).
struct DriveInfo {
    std::uint16_t bytesPerSector = 0;  // 0 on failure
    std::uint8_t mediaDescriptor = 0;
};

// DOS extended file control block as the volume-label services use it: byte 0 = 255,
// byte 6 = attribute (8), byte 7 = drive (1 = A:, 0 = current), bytes 8-18 = name field.
using ExtendedFcb = std::array<std::uint8_t, 44>;

enum class OpenMode { kRead, kWrite, kReadWrite };

// A DOS file opened with a fixed record size: typed files of fixed-size records, and byte
// files with record size 1. Counts and positions are in records. Move-only; closes itself.
class File {
  public:
    File();
    ~File();
    File(File&&) noexcept;
    File& operator=(File&&) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const;
    std::int32_t RecordSize() const { return recordSize_; }

    // Block read and write: `done` receives the number of whole records moved, which is
    // below `count` at the end of the file or on a full disk (not an error, as on DOS).
    Error Read(void* buffer, std::int32_t count, std::int32_t& done);
    // The same from record `record` on, in one call where the drive can; the position
    // afterwards is not defined.
    Error ReadAt(std::int32_t record, void* buffer, std::int32_t count, std::int32_t& done);
    Error Write(const void* buffer, std::int32_t count, std::int32_t& done);
    Error Seek(std::int32_t record);
    Error Position(std::int32_t& record) const;
    Error Size(std::int32_t& records) const;  // file size div record size
    Error Truncate();                         // cut the file at the current position
    Error Flush();                            // commit: what was written is on the disk
    Error Close();

  private:
    friend class Dos;
    std::unique_ptr<FileHandle> handle_;  // the drive backend's open file
    std::int32_t recordSize_ = 1;
};

// The DOS file, directory and drive services over the drive map. One object holds what
// is system state on DOS: the current drive and the current directory of every drive.
// Paths are DOS paths: optional "X:", "\" or "/" separators, "." and "..", 8.3 names
// resolved case-insensitively and through the short-name aliases of long host names.
class Dos {
  public:
    // Current drive and directory start from the host working directory: the mapped drive
    // whose root is the longest prefix of it, else the root of the lowest mapped drive.
    // A value that names no usable medium leaves its drive never ready (programs check
    // the map with MakeDrives first, to stop with a message).
    explicit Dos(const DriveMap& map);
    // Ready-made drives (0 = A:; empty: not mapped), on the BIOS disk service they were
    // made with (a service of its own when none is given).
    explicit Dos(std::array<std::unique_ptr<Drive>, 26> drives,
                 std::shared_ptr<BiosDisk> bios = nullptr);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    // The BIOS disk service under the drives (a hook on it sees their sector requests).
    BiosDisk& Bios();

    // Drives: 0 = A:. LastDrive is the highest mapped letter.
    int LastDrive() const;
    int CurrentDrive() const;
    // DOS select disk (0Eh): makes the drive current when it is at most LastDrive and
    // returns the number of logical drives (LastDrive + 1) in any case.
    int SelectDisk(int drive);
    bool DriveReady(int drive) const;
    // Ctrl-F4: every drive mapped to several media moves to its next one, unless a file on
    // it is open. A drive that moves starts again in its root directory.
    MediaSwap SwapMedia();

    // Current directory of a drive (0 = current, 1 = A:), without drive letter and without
    // the leading "\" (as DOS 47h gives it): "" for the root, "DOS\UTIL" below it.
    Error GetCurrentDirectory(int drive, std::string& path) const;
    // DOS change directory (3Bh); with a drive letter it changes that drive's directory
    // without changing the current drive.
    Error ChangeDirectory(std::string_view path);

    // Find first / next (4Eh, 4Fh). A pattern is a path whose last part may hold "?" and
    // "*" matched as DOS matches them (name and extension separately). Normal files always
    // match; hidden, system and directory entries only when their bit is in the mask; the
    // volume label never. "." and ".." are returned for directories below the root.
    // 18 (no more files) when nothing (more) matches.
    Error FindFirst(std::string_view pattern, std::uint8_t attrMask, FindData& found);
    Error FindNext(FindData& found);

    Error Open(std::string_view path, OpenMode mode, std::int32_t recordSize, File& file);
    // Creates the file, or empties it when it exists; opened for reading and writing.
    Error Create(std::string_view path, std::int32_t recordSize, File& file);

    Error Delete(std::string_view path);
    Error Rename(std::string_view from, std::string_view to);
    // Puts a finished work file in the place of `target` (which may be missing) atomically
    // and durably: the work file is flushed to the disk, renamed over the target in one
    // step, and the directory flushed. At no moment is neither file there under the
    // target's name. Both on one drive (17 otherwise). On an error the target and the work
    // file are as they were (the caller removes the work file), except 29 after the
    // rename, when the directory could not be flushed: the new file then holds the name.
    // A drive that refuses writes returns its error (19 for a disk image).
    Error ReplaceFile(std::string_view workFile, std::string_view target);
    Error GetAttributes(std::string_view path, std::uint8_t& attr);
    Error SetAttributes(std::string_view path, std::uint8_t attr);
    Error MakeDirectory(std::string_view path);
    Error RemoveDirectory(std::string_view path);

    // Drive numbers here count from 1 = A:, 0 = current, as the DOS services do.
    Error FreeSpace(int drive, DiskSpace& space);
    DriveInfo DriveData(int drive);

    // FCB volume-label services (11h, 13h, 16h). Each returns 0 (done, match) or 255
    // (no match, refused), as DOS returns them in AL; `error` tells a failure of the drive
    // itself (DOS sets the carry flag) apart from a plain no-match.
    std::uint8_t FcbFindFirst(const ExtendedFcb& fcb, ExtendedFcb& transfer, bool& error);
    std::uint8_t FcbDelete(const ExtendedFcb& fcb);
    std::uint8_t FcbCreate(const ExtendedFcb& fcb);

    // The host path of a DOS path (for the command processor and program execution).
    Error HostPath(std::string_view path, std::string& host);
    // The DOS path of a host path, when a mapped drive holds it.
    bool DosPathOf(std::string_view host, std::string& path);

    // Walks over a tree (see TreeWalk) nest: the drives are steady until the outermost ends.
    void BeginWalk();
    void EndWalk();

    // Puts a drive of the caller's making in front of a drive letter (0 = A:): `wrap` gets
    // the backend the letter has (null when unmapped) and returns the new one. Tests wrap
    // drives in fault injectors this way.
    void WrapDrive(int drive,
                   const std::function<std::unique_ptr<Drive>(std::unique_ptr<Drive>)>& wrap);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// While it lives, the drives look at each host directory once: its listing, status and
// attributes are taken as they were when first needed, instead of being asked for again on
// every path that passes through it (a disk scan walks a whole tree so). Changes made
// through Dos meanwhile show at once; changes by others show again when it ends.
class TreeWalk {
  public:
    explicit TreeWalk(Dos& dos) : dos_(dos) { dos_.BeginWalk(); }
    ~TreeWalk() { dos_.EndWalk(); }
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;

  private:
    Dos& dos_;
};

// Builds an extended FCB for the volume-label services: drive 1 = A:, name padded to 11.
ExtendedFcb LabelFcb(int drive, std::string_view name);

}  // namespace dos
