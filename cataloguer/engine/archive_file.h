#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "cataloguer/engine/archive_readers.h"
#include "cataloguer/engine/member_table.h"
#include "platform/drives/dos.h"

namespace voltary {

// An archive opened for reading through the DOS file services, read at absolute positions
// through one cached block, so that walking many small headers costs few DOS reads. The
// size is taken once at opening: every end-of-file decision uses it, and nothing past it
// is read, so a file that grows or shrinks meanwhile cannot keep a walk going.
class ArchiveFile {
  public:
    // blockSize: how much one DOS read fetches; small for headers spread over member data,
    // large for a directory read in one sweep.
    explicit ArchiveFile(std::int32_t blockSize) : blockSize_(blockSize) {}

    // Opens the file in the current directory, for reading only.
    dos::Error Open(dos::Dos& dos, std::string_view name);
    std::int64_t Size() const { return size_; }

    // Reads up to out.size() bytes at pos into out; `got` is below that at the end of the
    // file. A negative position is a seek error.
    dos::Error ReadAt(std::int64_t pos, std::span<std::uint8_t> out, std::size_t& got);
    // All of out.size() bytes, or false (read error or end of file).
    bool ReadExact(std::int64_t pos, std::span<std::uint8_t> out);
    // A view of the n bytes at pos inside the cached block, without copying; empty on a read
    // error or when the file ends before them. Valid until the next read.
    std::span<const std::uint8_t> Peek(std::int64_t pos, std::size_t n);

  private:
    dos::File file_;
    std::int64_t size_ = 0;
    std::int32_t blockSize_;
    std::vector<std::uint8_t> block_;
    std::int64_t blockPos_ = 0;
    std::size_t blockLength_ = 0;

    dos::Error ReadDirect(std::int64_t pos, std::span<std::uint8_t> out, std::size_t& got);
    bool Cached(std::int64_t pos, std::size_t n) const;
    dos::Error Fill(std::int64_t pos, std::size_t n);
};

// The frame every reader shares: the table is emptied, the archive opened (a failure if it
// cannot be), the members read, and the success flag set from what `read` returns.
template <typename ReadMembers>
int ReadArchiveFile(const ArchiveRequest& request, std::int32_t blockSize, ReadMembers read) {
    MemberCollector members(request.table, request.filespec, request.filesFound);
    ArchiveFile file(blockSize);
    if (file.Open(request.dos, request.fileName) != dos::kOk) return members.Finish(false);
    return members.Finish(read(file, members));
}

}  // namespace voltary
