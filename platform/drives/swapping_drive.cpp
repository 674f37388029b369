/*
 * Forwards every drive call to the medium that is in, and counts open files so that NextMedium can
 * refuse a change while any is open. Open and Create wrap each handle they return in CountedFile,
 * which shares the counter with the drive through a shared_ptr<int>. CountedFile decrements the
 * counter once, on Close or on destruction, whichever comes first. Steady is the only call that
 * goes to every medium instead of the current one.
 */
#include "platform/drives/swapping_drive.h"

namespace dos {

namespace {

// An open file of a medium that counts itself among the open files until it is closed.
class CountedFile : public FileHandle {
  public:
    // Takes ownership of the wrapped handle and counts it at once; the shared counter lives as
    // long as any handle holds it.
    CountedFile(std::unique_ptr<FileHandle> file, std::shared_ptr<int> open)
        : file_(std::move(file)), open_(std::move(open)) {
        ++*open_;
    }
    // A handle destroyed without Close is still uncounted.
    ~CountedFile() override { Done(); }
    CountedFile(const CountedFile&) = delete;
    CountedFile& operator=(const CountedFile&) = delete;

    Error Read(void* buffer, std::int64_t bytes, std::int64_t& done) override {
        return file_->Read(buffer, bytes, done);
    }
    Error Write(const void* buffer, std::int64_t bytes, std::int64_t& done) override {
        return file_->Write(buffer, bytes, done);
    }
    Error Seek(std::int64_t offset) override { return file_->Seek(offset); }
    Error Tell(std::int64_t& offset) override { return file_->Tell(offset); }
    Error Size(std::int64_t& bytes) override { return file_->Size(bytes); }
    Error Truncate() override { return file_->Truncate(); }
    // Uncounts before closing, so the medium can change even if the inner Close fails.
    Error Close() override {
        Done();
        return file_->Close();
    }

  private:
    // `counted_` limits the decrement to once, so Close followed by destruction subtracts one, not
    // two.
    void Done() {
        if (counted_) --*open_;
        counted_ = false;
    }

    std::unique_ptr<FileHandle> file_;
    std::shared_ptr<int> open_;
    bool counted_ = true;
};

}  // namespace

SwappingDrive::SwappingDrive(std::vector<std::unique_ptr<Drive>> media)
    : media_(std::move(media)) {}

// Wraps only a handle that exists: a call that leaves none counts nothing, while a handle returned
// with an error is still counted.
void SwappingDrive::Track(std::unique_ptr<FileHandle>& file) {
    if (file) file = std::make_unique<CountedFile>(std::move(file), openFiles_);
}

MediumChange SwappingDrive::NextMedium() {
    // With fewer than two media there is nothing to change to.
    if (media_.size() < 2) return MediumChange::kSingle;
    if (*openFiles_ > 0) return MediumChange::kBusy;
    // Wraps around: with three media, index 2 goes back to 0.
    current_ = (current_ + 1) % media_.size();
    return MediumChange::kMoved;
}

// Passed to every medium, not just the one in, so each medium is already in that state when it is
// swapped in.
void SwappingDrive::Steady(bool steady) {
    for (const std::unique_ptr<Drive>& medium : media_) medium->Steady(steady);
}

bool SwappingDrive::Ready() const {
    return In().Ready();
}

Error SwappingDrive::List(const DosParts& dir, const std::function<bool(std::string_view)>& want,
                          std::vector<EntryInfo>& entries) {
    return In().List(dir, want, entries);
}

Error SwappingDrive::Stat(const DosParts& path, EntryInfo& info) {
    return In().Stat(path, info);
}

// The handle is wrapped after the medium's call, so the open file is counted against this drive,
// whichever medium opened it.
Error SwappingDrive::Open(const DosParts& path, OpenMode mode, std::unique_ptr<FileHandle>& file) {
    const Error error = In().Open(path, mode, file);
    Track(file);
    return error;
}

Error SwappingDrive::Create(const DosParts& path, std::unique_ptr<FileHandle>& file) {
    const Error error = In().Create(path, file);
    Track(file);
    return error;
}

Error SwappingDrive::Delete(const DosParts& path) {
    return In().Delete(path);
}

Error SwappingDrive::Rename(const DosParts& from, const DosParts& to) {
    return In().Rename(from, to);
}

Error SwappingDrive::Replace(const DosParts& from, const DosParts& to) {
    return In().Replace(from, to);
}

Error SwappingDrive::SetAttributes(const DosParts& path, std::uint8_t attr) {
    return In().SetAttributes(path, attr);
}

Error SwappingDrive::MakeDirectory(const DosParts& path) {
    return In().MakeDirectory(path);
}

Error SwappingDrive::RemoveDirectory(const DosParts& path) {
    return In().RemoveDirectory(path);
}

Error SwappingDrive::FreeSpace(DiskSpace& space) {
    return In().FreeSpace(space);
}

Error SwappingDrive::ReadLabel(std::string& label) {
    return In().ReadLabel(label);
}

Error SwappingDrive::WriteLabel(std::string_view label) {
    return In().WriteLabel(label);
}

Error SwappingDrive::HostPath(const DosParts& path, std::string& host) {
    return In().HostPath(path, host);
}

bool SwappingDrive::DosPathOf(std::string_view host, DosParts& parts, std::size_t& matched) {
    return In().DosPathOf(host, parts, matched);
}

DriveInfo SwappingDrive::Data() {
    return In().Data();
}

}  // namespace dos
