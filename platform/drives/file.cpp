#include <limits>

#include "platform/drives/dos.h"
#include "platform/drives/file_handle.h"

namespace dos {

File::File() = default;

File::~File() {
    if (handle_) handle_->Close();
}

File::File(File&&) noexcept = default;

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

Error File::Read(void* buffer, std::int32_t count, std::int32_t& done) {
    done = 0;
    if (!handle_) return kInvalidHandle;
    if (count <= 0) return kOk;
    std::int64_t start = 0;
    if (const Error error = handle_->Tell(start); error != kOk) return error;
    std::int64_t bytes = 0;
    if (const Error error = handle_->Read(buffer, std::int64_t{count} * recordSize_, bytes);
        error != kOk) {
        return error;
    }
    done = static_cast<std::int32_t>(bytes / recordSize_);
    // A partial record at the end is not delivered, so the position stays on a record.
    if (bytes % recordSize_ != 0) return handle_->Seek(start + std::int64_t{done} * recordSize_);
    return kOk;
}

Error File::Write(const void* buffer, std::int32_t count, std::int32_t& done) {
    done = 0;
    if (!handle_) return kInvalidHandle;
    if (count <= 0) return kOk;
    std::int64_t start = 0;
    if (const Error error = handle_->Tell(start); error != kOk) return error;
    std::int64_t bytes = 0;
    if (const Error error = handle_->Write(buffer, std::int64_t{count} * recordSize_, bytes);
        error != kOk) {
        return error;
    }
    done = static_cast<std::int32_t>(bytes / recordSize_);
    if (bytes % recordSize_ != 0) return handle_->Seek(start + std::int64_t{done} * recordSize_);
    return kOk;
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

Error File::Close() {
    if (!handle_) return kInvalidHandle;
    const Error error = handle_->Close();
    handle_.reset();
    return error;
}

}  // namespace dos
