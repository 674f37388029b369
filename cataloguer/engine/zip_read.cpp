#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cataloguer/engine/archive_file.h"
#include "cataloguer/engine/archive_readers.h"
#include "cataloguer/engine/member_names.h"
#include "common/little_endian.h"

namespace voltary {
namespace {

constexpr std::uint32_t kCentralSignature = 0x02014b50;       // PK 1 2
constexpr std::uint32_t kEndSignature = 0x06054b50;           // PK 5 6
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;      // PK 6 6
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;  // PK 6 7
constexpr std::int64_t kEndSize = 22, kLocatorSize = 20, kZip64EndSize = 56, kCentralSize = 46;
constexpr std::int64_t kMaxEndSearch = 65535 + kEndSize;  // the comment is at most 65,535 bytes
constexpr std::uint32_t kSizeInZip64 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64ExtraId = 1;
constexpr std::uint16_t kUnicodePathId = 0x7075;  // Info-ZIP: the name in UTF-8
constexpr std::uint16_t kUtf8Flag = 1 << 11;      // general-purpose flag: the name is UTF-8
constexpr std::uint8_t kHostUnix = 3;             // "version made by", high byte
constexpr std::size_t kMaxComment = 30;
constexpr std::int32_t kBlockSize = 262144;  // the central directory is read in few sweeps

std::uint64_t GetUint64(std::span<const std::uint8_t> in, std::size_t offset) {
    return GetUint32(in, offset) | std::uint64_t{GetUint32(in, offset + 4)} << 32;
}

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool SignatureAt(ArchiveFile& file, std::int64_t pos, std::uint32_t signature) {
    std::array<std::uint8_t, 4> bytes{};
    return file.ReadExact(pos, bytes) && GetUint32(bytes, 0) == signature;
}

// The end-of-central-directory record nearest the end of the file whose comment ends
// exactly at the end of the file; failing that, the nearest whose comment fits in the file
// (a comment may itself contain the signature).
struct EndRecord {
    std::int64_t pos = 0;
    std::vector<std::uint8_t> bytes;  // the record and its comment as far as the file holds it
};

std::optional<EndRecord> FindEndRecord(ArchiveFile& file) {
    const std::int64_t size = file.Size();
    if (size < kEndSize) return std::nullopt;
    const std::int64_t tailLength = std::min(size, kMaxEndSearch);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(tailLength));
    if (!file.ReadExact(size - tailLength, tail)) return std::nullopt;

    std::optional<std::size_t> loose;
    for (std::int64_t i = tailLength - kEndSize; i >= 0; --i) {
        const auto at = static_cast<std::size_t>(i);
        if (GetUint32(tail, at) != kEndSignature) continue;
        const std::int64_t end = i + kEndSize + GetUint16(tail, at + 20);
        if (end == tailLength) {
            loose = at;
            break;
        }
        if (end < tailLength && !loose) loose = at;
    }
    if (!loose) return std::nullopt;
    EndRecord record;
    record.pos = size - tailLength + static_cast<std::int64_t>(*loose);
    record.bytes.assign(tail.begin() + static_cast<std::ptrdiff_t>(*loose), tail.end());
    return record;
}

// Where the central directory lies: from the end record, or from the Zip64 end record when
// a locator stands before it. A program in front of the archive (a self-extractor) shifts
// every stored offset; the directory then ends right where the end record begins.
struct DirectoryPlace {
    std::int64_t start = 0, end = 0;
    bool empty = false;
};

std::optional<DirectoryPlace> FindDirectory(ArchiveFile& file, const EndRecord& record) {
    std::int64_t end = record.pos;
    std::uint64_t size = GetUint32(record.bytes, 12);
    std::uint64_t offset = GetUint32(record.bytes, 16);

    const std::int64_t locatorPos = record.pos - kLocatorSize;
    std::array<std::uint8_t, kLocatorSize> locator{};
    if (locatorPos >= 0 && file.ReadExact(locatorPos, locator) &&
        GetUint32(locator, 0) == kZip64LocatorSignature) {
        const std::uint64_t stated = GetUint64(locator, 8);
        for (const std::int64_t at :
             {stated <= static_cast<std::uint64_t>(locatorPos) ? static_cast<std::int64_t>(stated)
                                                               : -1,
              locatorPos - kZip64EndSize}) {
            std::array<std::uint8_t, kZip64EndSize> zip64{};
            if (at < 0 || !file.ReadExact(at, zip64) || GetUint32(zip64, 0) != kZip64EndSignature)
                continue;
            end = at;
            size = GetUint64(zip64, 40);
            offset = GetUint64(zip64, 48);
            break;
        }
    }

    const auto limit = static_cast<std::uint64_t>(end);
    for (const std::uint64_t start : {offset, size <= limit ? limit - size : limit + 1}) {
        if (start < limit && SignatureAt(file, static_cast<std::int64_t>(start), kCentralSignature))
            return DirectoryPlace{static_cast<std::int64_t>(start), end, false};
    }
    if (size == 0) return DirectoryPlace{end, end, true};
    return std::nullopt;
}

// The data of the first block of the extra field with this id; empty when there is none.
std::span<const std::uint8_t> ExtraBlock(std::span<const std::uint8_t> extra, std::uint16_t id) {
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::size_t length = GetUint16(extra, at + 2);
        if (GetUint16(extra, at) == id)
            return extra.subspan(at + 4, std::min(length, extra.size() - at - 4));
        at += 4 + length;
    }
    return {};
}

// The uncompressed size of a Zip64 entry, from its extra field.
std::uint64_t Zip64Size(std::span<const std::uint8_t> extra, std::uint32_t stated) {
    const std::span<const std::uint8_t> block = ExtraBlock(extra, kZip64ExtraId);
    return block.size() >= 8 ? GetUint64(block, 0) : stated;
}

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return ~crc;
}

// The name of a central entry in code page 437: the Info-ZIP Unicode Path when it belongs
// to the stored name (its CRC says so), a name marked as UTF-8, or an unmarked name made on
// Unix that is UTF-8 beyond ASCII (zip on Linux marks none); other names are code page 437
// already.
std::string EntryName(std::span<const std::uint8_t> header, std::string_view name,
                      std::span<const std::uint8_t> extra) {
    const std::span<const std::uint8_t> unicode = ExtraBlock(extra, kUnicodePathId);
    if (unicode.size() >= 5 && unicode[0] == 1 && GetUint32(unicode, 1) == Crc32(name))
        return Utf8NameToCp437(AsText(unicode.subspan(5)));
    const bool utf8 = (GetUint16(header, 8) & kUtf8Flag) != 0 ||
                      (header[5] == kHostUnix && IsUtf8BeyondAscii(name));
    return utf8 ? Utf8NameToCp437(name) : std::string(name);
}

bool IsDirectoryName(std::string_view name) {
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

bool ReadDirectory(ArchiveFile& file, const DirectoryPlace& place, MemberCollector& members) {
    for (std::int64_t pos = place.start; pos < place.end;) {
        const std::span<const std::uint8_t> header = file.Peek(pos, kCentralSize);
        if (header.empty()) return false;
        if (GetUint32(header, 0) != kCentralSignature) break;
        const std::size_t nameLength = GetUint16(header, 28);
        const std::size_t extraLength = GetUint16(header, 30);
        const std::size_t commentLength = GetUint16(header, 32);
        const std::uint32_t statedSize = GetUint32(header, 24);
        const std::uint16_t date = GetUint16(header, 14), time = GetUint16(header, 12);

        const std::size_t entryLength = kCentralSize + nameLength + extraLength + commentLength;
        const std::span<const std::uint8_t> entry = file.Peek(pos, entryLength);
        if (entry.empty()) return false;
        pos += static_cast<std::int64_t>(entryLength);
        const std::string_view name = AsText(entry.subspan(kCentralSize, nameLength));
        if (IsDirectoryName(name)) continue;
        if (members.Full()) {
            members.Skip();
            continue;
        }
        const std::span<const std::uint8_t> extra =
            entry.subspan(kCentralSize + nameLength, extraLength);
        const std::span<const std::uint8_t> comment = entry.subspan(
            kCentralSize + nameLength + extraLength, std::min(commentLength, kMaxComment));
        const std::uint64_t size =
            statedSize == kSizeInZip64 ? Zip64Size(extra, statedSize) : statedSize;
        members.Offer(DosMemberName(EntryName(entry, name, extra)), ClampedSize(size), date, time,
                      CleanComment(AsText(comment)));
    }
    return true;
}

bool ReadZip(ArchiveFile& file, MemberCollector& members, LpText<30>& mainComment) {
    const std::optional<EndRecord> record = FindEndRecord(file);
    if (!record) return false;  // cut short, or no ZIP at all
    const std::size_t commentLength = GetUint16(record->bytes, 20);
    const std::span<const std::uint8_t> comment =
        std::span(record->bytes)
            .subspan(kEndSize,
                     std::min({commentLength, kMaxComment, record->bytes.size() - kEndSize}));
    mainComment.assign(CleanComment(AsText(comment)));

    const std::optional<DirectoryPlace> place = FindDirectory(file, *record);
    return place && ReadDirectory(file, *place, members);
}

}  // namespace

// The members are the central directory's entries, reached through the end record rather
// than by walking the local headers: archives written to a pipe (no sizes in the local
// headers), Zip64 archives and self-extractors list alike, and only the directory is read.
int ZipRead(const ArchiveRequest& request) {
    LpText<30> unwanted;
    LpText<30>& mainComment = request.mainComment != nullptr ? *request.mainComment : unwanted;
    mainComment = {};
    return ReadArchiveFile(request, kBlockSize, [&](ArchiveFile& file, MemberCollector& members) {
        const bool ok = ReadZip(file, members, mainComment);
        if (!ok) mainComment = {};
        return ok;
    });
}

}  // namespace voltary
