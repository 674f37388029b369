#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "cataloguer/engine/archive_file.h"
#include "cataloguer/engine/archive_readers.h"
#include "common/little_endian.h"

namespace voltary {
namespace {

constexpr std::int64_t kWindow = 256;
constexpr std::int64_t kTrailerSize = 27, kMarkOffset = 24;  // "DWC" ends the trailer
constexpr std::int64_t kEntrySize = 34;
constexpr std::size_t kMaxComment = 30;
constexpr std::string_view kMark = "DWC";
constexpr std::int32_t kBlockSize = 4096;  // comment reads elsewhere refill it

// The trailer's "DWC" is the last one in the file: each window, from the end of the file
// backwards, is searched from its back, since member names may hold the letters too.
std::optional<std::int64_t> FindTrailer(ArchiveFile& file) {
    std::array<std::uint8_t, kWindow> window{};
    for (std::int64_t q = file.Size();;) {
        q = std::max<std::int64_t>(q - kWindow, 0);
        std::size_t got = 0;
        if (file.ReadAt(q, window, got) != dos::kOk || got < kMark.size()) return std::nullopt;
        const std::string_view text(reinterpret_cast<const char*>(window.data()), got);
        if (const std::size_t i = text.rfind(kMark); i != std::string_view::npos)
            return q + static_cast<std::int64_t>(i) - kMarkOffset;
        if (q == 0) return std::nullopt;
    }
}

bool ReadDwc(ArchiveFile& file, const DaylightSavingTable& summerTime, MemberCollector& members) {
    const std::optional<std::int64_t> trailerPos = FindTrailer(file);
    std::array<std::uint8_t, kTrailerSize> trailer{};
    if (!trailerPos || !file.ReadExact(*trailerPos, trailer)) return false;
    const std::int16_t count = GetInt16(trailer, 20);
    if (count <= 0) return true;

    const std::int64_t directory = *trailerPos - count * kEntrySize;
    std::array<std::uint8_t, kEntrySize> entry{};
    std::vector<std::uint8_t> comment;
    for (std::int64_t k = 0; k < count; ++k) {
        if (!file.ReadExact(directory + k * kEntrySize, entry)) return false;
        const CalendarTime local = ArchiveTimeToLocal(GetInt32(entry, 17), summerTime);
        comment.resize(std::min<std::size_t>(entry[30], kMaxComment));
        if (!comment.empty()) {
            // The comment follows the member's data and its stored directory name.
            const std::int64_t at =
                std::int64_t{GetUint32(entry, 25)} + GetUint32(entry, 21) + entry[31];
            if (!file.ReadExact(at, comment)) return false;
        }
        members.Offer(
            FixedFieldName(std::span(entry).first(13)), ClampedSize(GetUint32(entry, 13)),
            DosDateOf(local), DosTimeOf(local),
            CleanComment({reinterpret_cast<const char*>(comment.data()), comment.size()}));
    }
    return true;
}

}  // namespace

int DwcRead(const ArchiveRequest& request) {
    return ReadArchiveFile(request, kBlockSize, [&](ArchiveFile& file, MemberCollector& members) {
        return ReadDwc(file, request.summerTime, members);
    });
}

}  // namespace voltary
