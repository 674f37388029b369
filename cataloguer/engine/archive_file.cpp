/*
 * Reads an archive at absolute positions through one reusable block. Small reads fill the block
 * from the position asked for and are served from it, while reads of a block or more go straight
 * to DOS. Every read is held to the size taken at opening. ReadExact and Peek are built on ReadAt
 * and Fill.
 */
#include "cataloguer/engine/archive_file.h"

#include <algorithm>
#include <cstring>

namespace voltary {

dos::Error ArchiveFile::Open(dos::Dos& dos, std::string_view name) {
    if (const dos::Error error = dos.Open(name, dos::OpenMode::kRead, 1, file_); error != dos::kOk)
        return error;
    std::int32_t size = 0;
    if (const dos::Error error = file_.Size(size); error != dos::kOk) return error;
    size_ = size;
    return dos::kOk;
}

dos::Error ArchiveFile::ReadDirect(std::int64_t pos, std::span<std::uint8_t> out,
                                   std::size_t& got) {
    got = 0;
    // size_ is at most 2,147,483,647, so both fit the DOS record arguments.
    std::int32_t done = 0;
    const dos::Error error = file_.ReadAt(static_cast<std::int32_t>(pos), out.data(),
                                          static_cast<std::int32_t>(out.size()), done);
    got = static_cast<std::size_t>(std::max(done, 0));
    return error;
}

bool ArchiveFile::Cached(std::int64_t pos, std::size_t n) const {
    return pos >= blockPos_ && pos + static_cast<std::int64_t>(n) <=
                                   blockPos_ + static_cast<std::int64_t>(blockLength_);
}

// Loads the block from pos: the block size, or n bytes when more are wanted.
dos::Error ArchiveFile::Fill(std::int64_t pos, std::size_t n) {
    // Example: with a 1024-byte block and a 3000-byte file, Fill(2500, 500) loads min(max(1024,
    // 500), 500) = 500 bytes. Both callers keep pos at or below size_, so fill is never negative.
    const auto fill = static_cast<std::size_t>(std::min<std::int64_t>(
        std::max<std::int64_t>(blockSize_, static_cast<std::int64_t>(n)), size_ - pos));
    if (block_.size() < fill) block_.resize(fill);
    blockPos_ = pos;
    blockLength_ = 0;
    const dos::Error error = ReadDirect(pos, std::span(block_).first(fill), blockLength_);
    // A failed read leaves the block empty, so later reads of more than zero bytes miss it.
    if (error != dos::kOk) blockLength_ = 0;
    return error;
}

dos::Error ArchiveFile::ReadAt(std::int64_t pos, std::span<std::uint8_t> out, std::size_t& got) {
    got = 0;
    if (pos < 0) return dos::kAccessDenied;
    // A read at or past the end, or of nothing, succeeds with got left at 0.
    if (pos >= size_ || out.empty()) return dos::kOk;
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size()), size_ - pos));
    out = out.first(wanted);
    if (!Cached(pos, wanted)) {
        // A read of a block or more bypasses the block and leaves its contents as they were.
        if (wanted >= static_cast<std::size_t>(blockSize_)) return ReadDirect(pos, out, got);
        if (const dos::Error error = Fill(pos, wanted); error != dos::kOk) return error;
    }
    // A file that shrank since opening leaves the block short: deliver what is there.
    const auto offset = static_cast<std::size_t>(pos - blockPos_);
    got = offset < blockLength_ ? std::min(wanted, blockLength_ - offset) : 0;
    if (got > 0) std::memcpy(out.data(), block_.data() + offset, got);
    return dos::kOk;
}

std::span<const std::uint8_t> ArchiveFile::Peek(std::int64_t pos, std::size_t n) {
    if (pos < 0 || pos + static_cast<std::int64_t>(n) > size_) return {};
    // Cached is tested again after Fill because a short DOS read can leave fewer than n bytes in
    // the block.
    if (!Cached(pos, n) && (Fill(pos, n) != dos::kOk || !Cached(pos, n))) return {};
    // The view points into block_, which the next Fill may overwrite or reallocate.
    return std::span<const std::uint8_t>(block_).subspan(static_cast<std::size_t>(pos - blockPos_),
                                                         n);
}

bool ArchiveFile::ReadExact(std::int64_t pos, std::span<std::uint8_t> out) {
    std::size_t got = 0;
    // A short count at the end of the file is a failure here, even though ReadAt reported no
    // error.
    return ReadAt(pos, out, got) == dos::kOk && got == out.size();
}

}  // namespace voltary
