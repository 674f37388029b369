#include <array>
#include <string>
#include <vector>

#include "cataloguer/engine/archive_file.h"
#include "cataloguer/engine/archive_readers.h"
#include "cataloguer/engine/member_names.h"
#include "common/little_endian.h"

namespace voltary {
namespace {

constexpr std::size_t kBaseSize = 22;       // through the name length (levels 0 and 1)
constexpr int kMinHeaderSize = 20;          // a smaller size byte marks the end of the archive
constexpr std::size_t kLevel2MinSize = 26;  // base header and the first extension size
constexpr std::uint8_t kLevel2 = 2;
constexpr std::uint8_t kNameExtension = 1;
constexpr std::string_view kDirectoryMethod = "-lhd-";
constexpr std::int32_t kBlockSize = 1024;  // headers lie between member data

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

enum class Step { kNext, kEnd, kFail };

// Levels 0 and 1 (and LArc): a size byte, the name in the base header; the next header
// follows the header (size byte + 2 bytes) and the compressed data.
Step ReadLevel01(ArchiveFile& file, std::int64_t& pos, std::span<const std::uint8_t> base,
                 MemberCollector& members) {
    const std::uint8_t headerSize = base[0];
    std::vector<std::uint8_t> name(base[21]);
    if (!file.ReadExact(pos + kBaseSize, name)) return Step::kFail;
    const std::string_view method = AsText(base.subspan(2, 5));
    if (method != kDirectoryMethod) {
        members.Offer(DosMemberName(AsText(name)), ClampedSize(GetUint32(base, 11)),
                      GetUint16(base, 17), GetUint16(base, 15), "");
    }
    pos += headerSize + 2 + std::int64_t{GetUint32(base, 7)};
    return Step::kNext;
}

// Level 2, the default of today's LHA tools: a 16-bit size of the whole header, a time
// stamp in unsigned seconds since 1970 UTC, and the name in an extension header.
Step ReadLevel2(ArchiveFile& file, std::int64_t& pos, std::span<const std::uint8_t> base,
                MemberCollector& members) {
    const std::uint16_t headerSize = GetUint16(base, 0);
    if (headerSize < kLevel2MinSize) return Step::kFail;
    std::vector<std::uint8_t> header(headerSize);
    if (!file.ReadExact(pos, header)) return Step::kFail;

    std::string_view name;
    std::size_t at = kLevel2MinSize;
    for (std::size_t size = GetUint16(header, 24); size != 0;) {
        // An extension: type byte, data, and the size of the next one; the size counts all.
        if (size < 3 || at + size > header.size()) return Step::kFail;
        if (header[at] == kNameExtension)
            name = AsText(std::span(header).subspan(at + 1, size - 3));
        at += size;
        size = GetUint16(header, at - 2);
    }
    const std::string_view method = AsText(base.subspan(2, 5));
    if (method != kDirectoryMethod) {
        const CalendarTime local = UnixTimeToLocal(GetUint32(base, 15));
        members.Offer(DosMemberName(name), ClampedSize(GetUint32(base, 11)), DosDateOf(local),
                      DosTimeOf(local), "");
    }
    pos += headerSize + std::int64_t{GetUint32(base, 7)};
    return Step::kNext;
}

bool ReadLharc(ArchiveFile& file, MemberCollector& members) {
    std::array<std::uint8_t, kBaseSize> base{};
    for (std::int64_t pos = 0;;) {
        if (pos >= file.Size()) return true;
        std::size_t got = 0;
        if (file.ReadAt(pos, base, got) != dos::kOk || got == 0) return false;
        // Every header advances the position by at least its base size, so the walk ends.
        Step step;
        if (got == kBaseSize && base[20] == kLevel2) {
            step = ReadLevel2(file, pos, base, members);
        } else if (base[0] == 0 || base[0] < kMinHeaderSize) {
            step = Step::kEnd;
        } else if (got < kBaseSize) {
            step = Step::kFail;
        } else {
            step = ReadLevel01(file, pos, base, members);
        }
        if (step != Step::kNext) return step == Step::kEnd;
    }
}

}  // namespace

int LharcRead(const ArchiveRequest& request) {
    return ReadArchiveFile(request, kBlockSize, ReadLharc);
}

}  // namespace voltary
