#pragma once

#include <cstdint>

#include "platform/dos_error.h"

namespace dos {

// An open file of a drive backend, in bytes. dos::File turns it into records.
class FileHandle {
  public:
    virtual ~FileHandle() = default;
    // Moves up to `bytes`; fewer at the end of the file (read) or on a full disk (write),
    // which is not an error.
    virtual Error Read(void* buffer, std::int64_t bytes, std::int64_t& done) = 0;
    virtual Error Write(const void* buffer, std::int64_t bytes, std::int64_t& done) = 0;
    virtual Error Seek(std::int64_t offset) = 0;
    // Reads up to `bytes` at `offset`. Readers that jump about use it: a backend that can
    // read at a position in one call does so, the others seek and read. The position
    // afterwards is not defined.
    virtual Error ReadAt(std::int64_t offset, void* buffer, std::int64_t bytes,
                         std::int64_t& done) {
        done = 0;
        if (const Error error = Seek(offset); error != kOk) return error;
        return Read(buffer, bytes, done);
    }
    virtual Error Tell(std::int64_t& offset) = 0;
    virtual Error Size(std::int64_t& bytes) = 0;
    virtual Error Truncate() = 0;  // at the current offset
    // Puts what was written on the disk itself (DOS commit file). A backend that never
    // writes has nothing to flush.
    virtual Error Flush() { return kOk; }
    virtual Error Close() = 0;
};

}  // namespace dos
