#pragma once

#include <memory>
#include <string>

#include "platform/drives/image_drive.h"
#include "platform/drives/image_file.h"

namespace dos {

// A drive backed by an ISO 9660 image (a CD-ROM), read-only. Long names are the Joliet
// names where the image has them, else the Rock Ridge names, else the ISO names with their
// ";1" dropped; names that are no 8.3 names get short aliases by the rule of host names.
// Files are read-only (1), directories 16, dates the recording dates in local time (the
// Rock Ridge modification time where the Rock Ridge names are used). The label is the
// first 11 characters of the volume identifier; free space is 0.
class IsoDrive : public ImageDrive {
  public:
    explicit IsoDrive(std::string path);

    bool Ready() const override;
    Error FreeSpace(DiskSpace& space) override;
    Error ReadLabel(std::string& label) override;
    DriveInfo Data() override;

  protected:
    Error Mount() override;
    Error Root(ImageEntry& root) override;
    Error ReadDirectory(const ImageEntry& dir, std::vector<ImageEntry>& entries) override;
    Error OpenFile(const ImageEntry& file, std::unique_ptr<FileHandle>& handle) override;

  private:
    // What the volume descriptors say.
    struct Volume {
        std::uint32_t blockBytes = 2048;
        std::uint64_t blocks = 0;
        std::string label;
        bool joliet = false;
        bool rockRidge = false;
        std::uint32_t suspSkip = 0;  // bytes before the Rock Ridge entries of a record
        ImageEntry root;
    };

    std::shared_ptr<ImageFile> file_;
    std::unique_ptr<Volume> volume_;  // none while the image holds no ISO 9660 volume
};

}  // namespace dos
