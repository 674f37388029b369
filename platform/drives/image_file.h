#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "platform/drives/sector_device.h"

namespace dos {

// The host file of a disk image, opened for writing where `forWriting` asks for it and the
// host allows it (only the label of a FAT image is ever written). When the file at the
// path is replaced or changed (a new dump of the same diskette), the next Changed() opens
// the new one.
class ImageFile {
  public:
    ImageFile(std::string path, bool forWriting);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    const std::string& Path() const { return path_; }
    bool IsOpen() const { return fd_ >= 0; }
    bool Writable() const { return writable_; }
    std::uint64_t Size() const { return size_; }

    // Exactly `bytes` bytes at `offset`: 27 (sector not found) past the end of the file,
    // 30 (read fault) when the host cannot read, 21 when the file is gone.
    Error ReadAt(std::uint64_t offset, std::uint64_t bytes, void* out) const;
    // 19 when the file is not writable, 29 when the host cannot write.
    Error WriteAt(std::uint64_t offset, std::uint64_t bytes, const void* in);

    // Whether the file at the path differs from the one read so far (another file, or a
    // new size or time stamp); it is then opened afresh.
    bool Changed();

  private:
    void Open();
    void Close();

    std::string path_;
    bool forWriting_;
    int fd_ = -1;
    bool writable_ = false;
    std::uint64_t size_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::timespec mtime_{};
};

// An image file as a disk of 512-byte sectors, `offset` bytes into the file (a partition
// of a hard-disk image).
class ImageSectors : public SectorDevice {
  public:
    ImageSectors(std::shared_ptr<ImageFile> file, std::uint64_t offset)
        : file_(std::move(file)), offset_(offset) {}

    const std::shared_ptr<ImageFile>& File() const { return file_; }
    std::uint64_t SectorCount() const override;
    bool Writable() const override { return file_->Writable(); }
    Error Read(std::uint64_t first, std::uint32_t count, std::uint8_t* bytes) override;
    Error Write(std::uint64_t first, std::uint32_t count, const std::uint8_t* bytes) override;
    bool Changed() override { return file_->Changed(); }

  private:
    std::shared_ptr<ImageFile> file_;
    std::uint64_t offset_;
};

}  // namespace dos
