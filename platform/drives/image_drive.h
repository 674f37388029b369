#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/drives/drive.h"

namespace dos {

// A run of bytes of an image file that holds part of a file's data.
struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// One entry of a directory on an image, as its backend reads it.
struct ImageEntry {
    EntryInfo info;               // DOS name, attributes, date, time, size as DOS reports it
    std::uint64_t start = 0;      // where its data begins; this tells directories apart
    std::uint64_t bytes = 0;      // the true size of a file
    std::vector<Extent> extents;  // where the data lies, for backends that know it at once
};

// The part of a drive that every disk-image backend shares: paths are walked through the
// backend's directories (kept while the medium stays), a directory entry that leads back
// to one of its own ancestors is left out (a damaged image cannot make the tree loop), and
// every change to the disk is refused as on a write-protected diskette (19). A host path
// has no meaning on an image: 1 (invalid function).
class ImageDrive : public Drive {
  public:
    Error List(const DosParts& dir, const std::function<bool(std::string_view)>& want,
               std::vector<EntryInfo>& entries) override;
    Error Stat(const DosParts& path, EntryInfo& info) override;
    Error Open(const DosParts& path, OpenMode mode, std::unique_ptr<FileHandle>& file) override;
    Error Create(const DosParts& path, std::unique_ptr<FileHandle>& file) override;
    Error Delete(const DosParts& path) override;
    Error Rename(const DosParts& from, const DosParts& to) override;
    Error SetAttributes(const DosParts& path, std::uint8_t attr) override;
    Error MakeDirectory(const DosParts& path) override;
    Error RemoveDirectory(const DosParts& path) override;
    Error WriteLabel(std::string_view label) override;
    Error HostPath(const DosParts& path, std::string& host) override;
    bool DosPathOf(std::string_view host, DosParts& parts, std::size_t& matched) override;

  protected:
    // The medium as it stands: read afresh (and the directories forgotten) when the image
    // changed; 21 when there is no readable medium.
    virtual Error Mount() = 0;
    virtual Error Root(ImageEntry& root) = 0;
    // The entries of a directory, "." and ".." left out, in any order.
    virtual Error ReadDirectory(const ImageEntry& dir, std::vector<ImageEntry>& entries) = 0;
    virtual Error OpenFile(const ImageEntry& file, std::unique_ptr<FileHandle>& handle) = 0;

    void ForgetDirectories() { cache_.clear(); }

  private:
    struct Directory {
        std::vector<ImageEntry> entries;                         // sorted by DOS name
        std::vector<std::pair<std::string, std::size_t>> upper;  // upper-cased name, index
    };
    Error Read(const ImageEntry& dir, std::shared_ptr<const Directory>& directory);
    // The entries from the root down to what `path` names; 3 for a missing directory on the
    // way, 2 for a missing last name.
    Error Find(const DosParts& path, std::vector<ImageEntry>& chain);

    std::map<std::uint64_t, std::shared_ptr<const Directory>> cache_;
};

// An open file of an image, read-only: `read` fetches bytes of the file by file offset.
class ImageFileHandle : public FileHandle {
  public:
    using Reader =
        std::function<Error(std::uint64_t offset, std::uint64_t bytes, std::uint8_t* out)>;
    ImageFileHandle(std::uint64_t size, Reader read) : size_(size), read_(std::move(read)) {}

    Error Read(void* buffer, std::int64_t bytes, std::int64_t& done) override;
    Error Write(const void* buffer, std::int64_t bytes, std::int64_t& done) override;
    Error Seek(std::int64_t offset) override;
    Error Tell(std::int64_t& offset) override;
    Error Size(std::int64_t& bytes) override;
    Error Truncate() override;
    Error Close() override { return kOk; }

  private:
    std::uint64_t size_;
    Reader read_;
    std::uint64_t position_ = 0;
};

}  // namespace dos
