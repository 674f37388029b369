#pragma once

#include <memory>
#include <vector>

#include "platform/drives/drive.h"

namespace dos {

// A drive letter mapped to several media (disk images, as a diskette drive holds one
// diskette of a box at a time): every call goes to the medium that is in. NextMedium
// moves on to the next one (after the last, the first again), but not while a file
// opened on the drive is still open.
class SwappingDrive : public Drive {
  public:
    explicit SwappingDrive(std::vector<std::unique_ptr<Drive>> media);

    std::size_t MediumIndex() const { return current_; }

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
    DriveInfo Data() override;
    MediumChange NextMedium() override;
    void Steady(bool steady) override;

  private:
    Drive& In() const { return *media_[current_]; }
    // Counts the file while it is open.
    void Track(std::unique_ptr<FileHandle>& file);

    std::vector<std::unique_ptr<Drive>> media_;
    std::size_t current_ = 0;
    std::shared_ptr<int> openFiles_ = std::make_shared<int>(0);
};

}  // namespace dos
