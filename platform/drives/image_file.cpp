/*
 * Keeps one host file of a disk image open and notices when the file is replaced or rewritten.
 * Open records the file's device, inode, size and modification time, and Changed compares these
 * with a fresh stat of the path, reopening on any difference. ReadAt and WriteAt move exact byte
 * counts with pread and pwrite, bounded by the size measured at Open. ImageSectors maps 512-byte
 * sectors onto that file, starting at a byte offset, and checks sector ranges before passing the
 * bytes on.
 */
#include "platform/drives/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace dos {

ImageFile::ImageFile(std::string path, bool forWriting)
    : path_(std::move(path)), forWriting_(forWriting) {
    Open();
}

ImageFile::~ImageFile() {
    Close();
}

void ImageFile::Open() {
    writable_ = forWriting_;
    // A read-write open is tried only when writing was asked for; if it fails, the file is opened
    // read-only and writable_ is cleared.
    fd_ = forWriting_ ? ::open(path_.c_str(), O_RDWR | O_CLOEXEC) : -1;
    if (fd_ < 0) {
        writable_ = false;
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    struct stat st {};
    // Anything that is not a regular file, such as a directory or a device, leaves the image
    // closed, so reads then answer 21.
    if (fd_ < 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return;
    }
    // A file without owner write permission stays read-only for root too.
    if ((st.st_mode & S_IWUSR) == 0) writable_ = false;
    size_ = static_cast<std::uint64_t>(st.st_size);
    device_ = st.st_dev;
    inode_ = st.st_ino;
    mtime_ = st.st_mtim;
}

void ImageFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    writable_ = false;
    // A size_ of 0 makes every range check fail for a closed file as well.
    size_ = 0;
}

Error ImageFile::ReadAt(std::uint64_t offset, std::uint64_t bytes, void* out) const {
    if (fd_ < 0) return kDriveNotReady;
    // The check is split in two so that offset plus bytes cannot overflow: offset 100 with bytes
    // at the largest value fails on bytes > size_ - offset.
    if (offset > size_ || bytes > size_ - offset) return kSectorNotFound;
    auto* at = static_cast<char*>(out);
    while (bytes > 0) {
        const ssize_t done = ::pread(fd_, at, bytes, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return kReadFault;
        if (done == 0) return kSectorNotFound;  // cut short since it was measured
        at += done;
        offset += static_cast<std::uint64_t>(done);
        bytes -= static_cast<std::uint64_t>(done);
    }
    return kOk;
}

Error ImageFile::WriteAt(std::uint64_t offset, std::uint64_t bytes, const void* in) {
    if (fd_ < 0) return kDriveNotReady;
    if (!writable_) return kWriteProtected;
    if (offset > size_ || bytes > size_ - offset) return kSectorNotFound;
    const auto* at = static_cast<const char*>(in);
    while (bytes > 0) {
        const ssize_t done = ::pwrite(fd_, at, bytes, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a fault, since retrying it could repeat without end.
        if (done <= 0) return kWriteFault;
        at += done;
        offset += static_cast<std::uint64_t>(done);
        bytes -= static_cast<std::uint64_t>(done);
    }
    // Our own write must not look like another disk at the next look.
    struct stat st {};
    if (fstat(fd_, &st) == 0) mtime_ = st.st_mtim;
    return kOk;
}

bool ImageFile::Changed() {
    struct stat st {};
    const bool present = stat(path_.c_str(), &st) == 0;
    // The same device, inode, size and modification time down to the nanosecond mean the same file
    // as before, so nothing is reopened.
    if (present && fd_ >= 0 && st.st_dev == device_ && st.st_ino == inode_ &&
        static_cast<std::uint64_t>(st.st_size) == size_ && st.st_mtim.tv_sec == mtime_.tv_sec &&
        st.st_mtim.tv_nsec == mtime_.tv_nsec) {
        return false;
    }
    // A file that is still missing and was already closed is no change; trying to open it would
    // only fail again.
    if (!present && fd_ < 0) return false;
    // Otherwise the file has appeared, vanished or changed: it is closed and opened afresh, and
    // the caller is told to forget what it read.
    Close();
    Open();
    return true;
}

std::uint64_t ImageSectors::SectorCount() const {
    const std::uint64_t size = file_->Size();
    // Bytes before offset_ do not count and a partial sector at the end is dropped: 1300 bytes
    // with offset 200 give 1100 / 512 = 2 sectors.
    return size > offset_ ? (size - offset_) / kSectorBytes : 0;
}

Error ImageSectors::Read(std::uint64_t first, std::uint32_t count, std::uint8_t* bytes) {
    // The range is checked without adding first and count, so a very large first value cannot wrap
    // around.
    if (first > SectorCount() || count > SectorCount() - first) return kSectorNotFound;
    return file_->ReadAt(offset_ + first * kSectorBytes, std::uint64_t{count} * kSectorBytes,
                         bytes);
}

Error ImageSectors::Write(std::uint64_t first, std::uint32_t count, const std::uint8_t* bytes) {
    // Write protection is checked first, so a read-only image reports 19 even for a bad range.
    if (!file_->Writable()) return kWriteProtected;
    if (first > SectorCount() || count > SectorCount() - first) return kSectorNotFound;
    return file_->WriteAt(offset_ + first * kSectorBytes, std::uint64_t{count} * kSectorBytes,
                          bytes);
}

}  // namespace dos
