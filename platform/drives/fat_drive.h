#pragma once

#include <memory>

#include "platform/drives/fat_volume.h"
#include "platform/drives/image_drive.h"
#include "platform/drives/sector_device.h"

namespace dos {

// A drive backed by a FAT12, FAT16 or FAT32 disk image, reached through its sectors.
// Long-name entries are skipped (DOS shows the 8.3 names), attribute bytes are cut to the
// six DOS bits, and free space is counted in the FAT. The label is the root's label entry,
// else the boot sector's unless "NO NAME"; it can be written in place when the image is
// writable. Nothing else is ever written.
class FatDrive : public ImageDrive {
  public:
    explicit FatDrive(std::shared_ptr<SectorDevice> device);

    bool Ready() const override;
    Error FreeSpace(DiskSpace& space) override;
    Error ReadLabel(std::string& label) override;
    Error WriteLabel(std::string_view label) override;
    DriveInfo Data() override;

  protected:
    Error Mount() override;
    Error Root(ImageEntry& root) override;
    Error ReadDirectory(const ImageEntry& dir, std::vector<ImageEntry>& entries) override;
    Error OpenFile(const ImageEntry& file, std::unique_ptr<FileHandle>& handle) override;

  private:
    Error RootLabelEntry(std::vector<FatDirEntry>& root, const FatDirEntry*& label);

    std::shared_ptr<SectorDevice> device_;
    std::shared_ptr<FatVolume> volume_;  // none while the image holds no FAT volume
};

}  // namespace dos
