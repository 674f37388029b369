#pragma once

#include "platform/drives/file_handle.h"

namespace dos {

// A host file descriptor as a DOS file. A full disk (ENOSPC, EDQUOT, or EFBIG from the
// file size limit) ends a write short without an error, as DOS reports it.
class HostFile : public FileHandle {
  public:
    explicit HostFile(int fd) : fd_(fd) {}
    ~HostFile() override;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    Error Read(void* buffer, std::int64_t bytes, std::int64_t& done) override;
    Error Write(const void* buffer, std::int64_t bytes, std::int64_t& done) override;
    Error Seek(std::int64_t offset) override;
    Error ReadAt(std::int64_t offset, void* buffer, std::int64_t bytes,
                 std::int64_t& done) override;
    Error Tell(std::int64_t& offset) override;
    Error Size(std::int64_t& bytes) override;
    Error Truncate() override;
    Error Flush() override;  // fsync
    Error Close() override;

  private:
    int fd_;
};

}  // namespace dos
