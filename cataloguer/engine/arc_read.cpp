/*
 * Lists the members of an ARC or PAK archive by hopping from one member header to the next and
 * stepping over the compressed data each header names. The walk succeeds at a header whose method
 * is 0, or when nothing follows the mark and method bytes. Any other shortfall fails.
 */
#include <array>

#include "cataloguer/engine/archive_file.h"
#include "cataloguer/engine/archive_readers.h"
#include "common/little_endian.h"

namespace voltary {
namespace {

constexpr std::uint8_t kHeaderMark = 26;
constexpr std::uint8_t kEndOfArchive = 0;
constexpr std::uint8_t kOldStored = 1;  // header without the uncompressed size
constexpr std::size_t kHeaderSize = 27, kOldHeaderSize = 23;
constexpr std::int32_t kBlockSize = 1024;

bool ReadArc(ArchiveFile& file, MemberCollector& members) {
    std::array<std::uint8_t, kHeaderSize> header{};
    for (std::int64_t pos = 0;;) {
        std::array<std::uint8_t, 2> lead{};
        // The mark byte is checked before the method byte is read, so a file that does not begin
        // with the mark fails after reading one byte.
        if (!file.ReadExact(pos, std::span(lead).first(1)) || lead[0] != kHeaderMark) return false;
        if (!file.ReadExact(pos + 1, std::span(lead).subspan(1))) return false;
        const std::uint8_t method = lead[1];
        if (method == kEndOfArchive || pos + 2 >= file.Size()) return true;

        // Example: method 2 with 100 compressed bytes moves pos on by 2 + 27 + 100 = 129. The old
        // stored method moves it by 2 + 23 + 100 and takes the size from the compressed size.
        const std::size_t headerSize = method == kOldStored ? kOldHeaderSize : kHeaderSize;
        if (!file.ReadExact(pos + 2, std::span(header).first(headerSize))) return false;
        const std::uint32_t compressed = GetUint32(header, 13);
        const std::uint32_t size = method == kOldStored ? compressed : GetUint32(header, 23);
        // The name comes from the first 13 header bytes, and the two 16-bit fields at offsets 17
        // and 19 are passed on unconverted.
        members.Offer(FixedFieldName(std::span(header).first(13)), ClampedSize(size),
                      GetUint16(header, 17), GetUint16(header, 19), "");

        // An archive must end with the header mark and method 0.
        pos += 2 + static_cast<std::int64_t>(headerSize) + compressed;
        if (pos >= file.Size()) return false;
    }
}

}  // namespace

int ArcRead(const ArchiveRequest& request) {
    return ReadArchiveFile(request, kBlockSize, ReadArc);
}

}  // namespace voltary
