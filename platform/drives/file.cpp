/*
 * Wraps a FileHandle so that DOS record calls work in records of recordSize_ bytes. Counts and
 * positions are multiplied out to bytes for the handle and divided back into records. A streaming
 * move that ends partway through a record rewinds to that record's start. The handle is closed
 * when the File is destroyed, moved over or closed, and each call on an unopened File returns
 * kInvalidHandle.
 */
#include <limits>

#include "platform/drives/dos.h"
#include "platform/drives/file_handle.h"

namespace dos {

File::File() = default;

File::~File() {
    // Any error from Close is lost here; call Close directly to see it.
    if (handle_) handle_->Close();
}

File::File(File&&) noexcept = default;

// Self-assignment leaves everything as it is. Otherwise the handle held is closed before taking
// the other's, and the other File is left without one.
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_->Close();
        handle_ = std::move(other.handle_);
        recordSize_ = other.recordSize_;
    }
    return *this;
}

bool File::IsOpen() const {
    return handle_ != nullptr;
}

namespace {

// Moves `count` records with `move` (a byte read or write) and reports the whole records
// moved. A partial record is not counted, and the position goes back to a record boundary.
template <typename Move>
Error MoveRecords(FileHandle* handle, std::int32_t recordSize, std::int32_t count,
                  std::int32_t& done, Move move) {
    // With 128-byte records, count 3 and 300 bytes moved, done is 2 and the position goes back 44
    // bytes, to the end of the second record.
    done = 0;
    if (handle == nullptr) return kInvalidHandle;
    if (count <= 0) return kOk;
    std::int64_t bytes = 0;
    if (const Error error = move(std::int64_t{count} * recordSize, bytes); error != kOk) {
        return error;
    }
    done = static_cast<std::int32_t>(bytes / recordSize);
    // Only a partial record costs a look at the position: whole moves are the usual case.
    if (const std::int64_t partial = bytes % recordSize; partial != 0) {
        std::int64_t at = 0;
        if (const Error error = handle->Tell(at); error != kOk) return error;
        return handle->Seek(at - partial);
    }
    return kOk;
}

}  // namespace

Error File::Read(void* buffer, std::int32_t count, std::int32_t& done) {
    return MoveRecords(handle_.get(), recordSize_, count, done,
                       [&](std::int64_t bytes, std::int64_t& moved) {
                           return handle_->Read(buffer, bytes, moved);
                       });
}

Error File::ReadAt(std::int32_t record, void* buffer, std::int32_t count, std::int32_t& done) {
    done = 0;
    if (!handle_) return kInvalidHandle;
    // A negative record gives kAccessDenied.
    if (record < 0) return kAccessDenied;
    if (count <= 0) return kOk;
    std::int64_t bytes = 0;
    const Error error = handle_->ReadAt(std::int64_t{record} * recordSize_, buffer,
                                        std::int64_t{count} * recordSize_, bytes);
    // A read at a given offset moves no stream position, so a partial record is only dropped from
    // done. Any error is returned together with the records read.
    done = static_cast<std::int32_t>(bytes / recordSize_);
    return error;
}

Error File::Write(const void* buffer, std::int32_t count, std::int32_t& done) {
    return MoveRecords(handle_.get(), recordSize_, count, done,
                       [&](std::int64_t bytes, std::int64_t& moved) {
                           return handle_->Write(buffer, bytes, moved);
                       });
}

Error File::Seek(std::int32_t record) {
    if (!handle_) return kInvalidHandle;
    if (record < 0) return kAccessDenied;
    return handle_->Seek(std::int64_t{record} * recordSize_);
}

Error File::Position(std::int32_t& record) const {
    record = 0;
    if (!handle_) return kInvalidHandle;
    std::int64_t offset = 0;
    if (const Error error = handle_->Tell(offset); error != kOk) return error;
    const std::int64_t records = offset / recordSize_;
    // Positions beyond the int32 range are reported as its largest value; Size does the same.
    record = static_cast<std::int32_t>(
        std::min<std::int64_t>(records, std::numeric_limits<std::int32_t>::max()));
    return kOk;
}

Error File::Size(std::int32_t& records) const {
    records = 0;
    if (!handle_) return kInvalidHandle;
    std::int64_t bytes = 0;
    if (const Error error = handle_->Size(bytes); error != kOk) return error;
    records = static_cast<std::int32_t>(
        std::min<std::int64_t>(bytes / recordSize_, std::numeric_limits<std::int32_t>::max()));
    return kOk;
}

Error File::Truncate() {
    if (!handle_) return kInvalidHandle;
    return handle_->Truncate();
}

Error File::Flush() {
    if (!handle_) return kInvalidHandle;
    return handle_->Flush();
}

Error File::Close() {
    if (!handle_) return kInvalidHandle;
    const Error error = handle_->Close();
    handle_.reset();
    return error;
}

}  // namespace dos
