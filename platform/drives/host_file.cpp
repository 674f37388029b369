/*
 * Presents an open host file descriptor as a DOS file handle and turns each POSIX failure into a
 * DOS error code. Read, ReadAt and Write loop until the whole count has moved, retry after EINTR,
 * and stop early at end of file or on a short transfer. ReadAt uses pread, so the descriptor's own
 * offset is left where it was. Truncate cuts the file at the offset that Tell reports. Close gives
 * up the descriptor before closing it, so the destructor never closes it a second time.
 */
#include "platform/drives/host_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

namespace {

// A descriptor opened only for the other direction fails with EBADF: DOS says 5.
Error TransferError(int error, Error fault) {
    return error == EBADF ? kAccessDenied : fault;
}

}  // namespace

HostFile::~HostFile() {
    if (fd_ >= 0) ::close(fd_);
}

Error HostFile::Read(void* buffer, std::int64_t bytes, std::int64_t& done) {
    done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < bytes) {
        const ssize_t got = ::read(fd_, out + done, static_cast<std::size_t>(bytes - done));
        // An interrupted call moved nothing, so it is tried again with the same remaining count.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return TransferError(errno, kReadFault);
        // End of file is not an error: asking for 100 bytes with 40 left gives done 40 and kOk.
        if (got == 0) break;
        done += got;
    }
    return kOk;
}

Error HostFile::ReadAt(std::int64_t offset, void* buffer, std::int64_t bytes, std::int64_t& done) {
    done = 0;
    if (offset < 0) return kAccessDenied;
    auto* out = static_cast<char*>(buffer);
    while (done < bytes) {
        const ssize_t got =
            ::pread(fd_, out + done, static_cast<std::size_t>(bytes - done), offset + done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return TransferError(errno, kReadFault);
        if (got == 0) break;
        done += got;
    }
    return kOk;
}

Error HostFile::Write(const void* buffer, std::int64_t bytes, std::int64_t& done) {
    done = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (done < bytes) {
        const ssize_t put = ::write(fd_, in + done, static_cast<std::size_t>(bytes - done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;
        if (put < 0) return TransferError(errno, kWriteFault);
        // A write that reports zero bytes would leave done unchanged and repeat without end, so it
        // ends the write short.
        if (put == 0) break;
        done += put;
    }
    return kOk;
}

Error HostFile::Seek(std::int64_t offset) {
    // lseek accepts offsets past the end of the file, so only a negative or otherwise rejected
    // offset fails here.
    return ::lseek(fd_, offset, SEEK_SET) < 0 ? kAccessDenied : kOk;
}

Error HostFile::Tell(std::int64_t& offset) {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return kInvalidHandle;
    offset = at;
    return kOk;
}

Error HostFile::Size(std::int64_t& bytes) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return kInvalidHandle;
    bytes = st.st_size;
    return kOk;
}

Error HostFile::Truncate() {
    std::int64_t at = 0;
    // Truncate takes no length: the file is cut at the position the handle stands at now.
    if (const Error error = Tell(at); error != kOk) return error;
    return ::ftruncate(fd_, at) == 0 ? kOk : TransferError(errno, kWriteFault);
}

Error HostFile::Flush() {
    if (::fsync(fd_) == 0) return kOk;
    // A file that cannot be synced (a pipe, some special files) holds nothing to lose.
    if (errno == EINVAL || errno == EROFS) return kOk;
    return errno == ENOSPC || errno == EDQUOT ? kDiskFull : TransferError(errno, kWriteFault);
}

Error HostFile::Close() {
    const int fd = fd_;
    // fd_ is cleared before close is called, so even a failing close leaves nothing for the
    // destructor to close again.
    fd_ = -1;
    return ::close(fd) == 0 ? kOk : kWriteFault;
}

}  // namespace dos
