/*
 * Lists the members of a ZOO archive by following its chain of entry headers. The 34-byte archive
 * header must carry the tag at offset 20 and gives the first entry's position at offset 24. Each
 * 56-byte entry carries the tag, the next entry's position at offset 6, and its name, size, date,
 * time and comment place, which are offered to the collector one entry at a time.
 */
#include <array>
#include <vector>

#include "cataloguer/engine/archive_file.h"
#include "cataloguer/engine/archive_readers.h"
#include "common/little_endian.h"

namespace voltary {
namespace {

constexpr std::array<std::uint8_t, 4> kTag = {0xDC, 0xA7, 0xC4, 0xFD};
constexpr std::size_t kArchiveHeaderSize = 34, kEntrySize = 56;
constexpr std::size_t kNextOffset = 6;
constexpr std::uint16_t kMaxCommentRead = 31;
constexpr std::int32_t kBlockSize = 1024;

bool HasTag(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return std::equal(kTag.begin(), kTag.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

bool ReadZoo(ArchiveFile& file, MemberCollector& members) {
    std::array<std::uint8_t, kArchiveHeaderSize> header{};
    if (!file.ReadExact(0, header) || !HasTag(header, 20)) return false;

    std::array<std::uint8_t, kEntrySize> entry{};
    std::vector<std::uint8_t> comment;
    for (std::int64_t pos = GetInt32(header, 24);;) {
        // A position at or past the end of the file ends the list without error.
        if (pos >= file.Size()) return true;
        std::size_t got = 0;
        if (file.ReadAt(pos, entry, got) != dos::kOk || got < kNextOffset + 4) return false;
        const std::int32_t next = GetInt32(entry, kNextOffset);
        // A short read is accepted only for an entry whose next position is zero; an entry with
        // next at or below zero ends the chain and is not itself offered.
        if (got < kEntrySize && next != 0) return false;
        if (!HasTag(entry, 0)) return false;
        if (next <= 0) return true;
        // The chain only runs forward in what ZOO writes; one that turns back would loop.
        if (next <= pos) return false;

        std::string text;
        if (const std::uint16_t commentSize = GetUint16(entry, 36); commentSize != 0) {
            // The last byte of a short comment, its line end, is left out.
            comment.resize(std::min(commentSize, kMaxCommentRead) - 1u);
            if (!file.ReadExact(GetUint32(entry, 32), comment))
                return true;  // keep the members so far
            text = CleanComment({reinterpret_cast<const char*>(comment.data()), comment.size()});
        }
        members.Offer(FixedFieldName(std::span(entry).subspan(38, 13)),
                      ClampedSize(GetUint32(entry, 20)), GetUint16(entry, 14), GetUint16(entry, 16),
                      text);
        pos = next;
    }
}

}  // namespace

int ZooRead(const ArchiveRequest& request) {
    return ReadArchiveFile(request, kBlockSize, ReadZoo);
}

}  // namespace voltary
