#include <archive.h>

#include <algorithm>
#include <array>

#include "cataloguer/engine/archive_readers.h"
#include "cataloguer/engine/libarchive_frame.h"
#include "common/little_endian.h"

// The kinds read through libarchive, each with exactly the formats and filters it needs.
namespace voltary {
namespace {

void EnableTar(archive* reader) {
    archive_read_support_format_tar(reader);
}

// .TGZ is gzip, .TAZ the older compress.
void EnableTgz(archive* reader) {
    archive_read_support_filter_gzip(reader);
    archive_read_support_filter_compress(reader);
    archive_read_support_format_tar(reader);
}

// A compressed file is a tar when it holds one, else a single file (the raw format, which
// takes whatever the tar reader does not, or the empty one when it holds nothing).
template <int (*filter)(archive*)>
void EnableTarOrSingleFile(archive* reader) {
    filter(reader);
    archive_read_support_format_tar(reader);
    archive_read_support_format_raw(reader);
    archive_read_support_format_empty(reader);
}

void Enable7z(archive* reader) {
    archive_read_support_format_7zip(reader);
}

void EnableRar(archive* reader) {
    archive_read_support_format_rar(reader);
    archive_read_support_format_rar5(reader);
}

void EnableCab(archive* reader) {
    archive_read_support_format_cab(reader);
}

template <std::size_t n>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, n>& mark) {
    return bytes.size() >= n && std::equal(mark.begin(), mark.end(), bytes.begin());
}

// A RAR 5 number: 7 bits a byte, low bits first, the top bit set in all bytes but the last.
bool ReadVint(std::span<const std::uint8_t> bytes, std::size_t& at, std::uint64_t& value) {
    value = 0;
    for (int shift = 0; at < bytes.size() && shift < 64; shift += 7) {
        const std::uint8_t byte = bytes[at++];
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

// The volume flag of the main archive header, which follows the mark. RAR 4: the header's
// 16-bit flags after its CRC and type 0x73; bit 0 is "volume". RAR 5: after the 8-byte mark
// a CRC, then header size, type 1, header flags, the extra-area and data sizes where those
// flags say so, then the archive flags, whose bit 0 is "volume".
bool RarVolumePart(ArchiveFile& file) {
    constexpr std::array<std::uint8_t, 7> kRar4 = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00};
    constexpr std::array<std::uint8_t, 8> kRar5 = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x01, 0x00};
    const std::span<const std::uint8_t> head =
        file.Peek(0, static_cast<std::size_t>(std::min<std::int64_t>(file.Size(), 64)));
    if (StartsWith(head, kRar4))
        return head.size() >= 12 && head[9] == 0x73 && (GetUint16(head, 10) & 1) != 0;
    if (!StartsWith(head, kRar5)) return false;
    std::size_t at = kRar5.size() + 4;
    std::uint64_t size = 0, type = 0, flags = 0, skipped = 0, archiveFlags = 0;
    if (!ReadVint(head, at, size) || !ReadVint(head, at, type) || type != 1 ||
        !ReadVint(head, at, flags))
        return false;
    if ((flags & 1) != 0 && !ReadVint(head, at, skipped)) return false;
    if ((flags & 2) != 0 && !ReadVint(head, at, skipped)) return false;
    return ReadVint(head, at, archiveFlags) && (archiveFlags & 1) != 0;
}

// A cabinet of a set: its header flags name a previous (1) or a next (2) cabinet.
bool CabinetOfASet(ArchiveFile& file) {
    constexpr std::array<std::uint8_t, 4> kCab = {'M', 'S', 'C', 'F'};
    const std::span<const std::uint8_t> head = file.Peek(0, 32);
    return StartsWith(head, kCab) && (GetUint16(head, 30) & 3) != 0;
}

}  // namespace

int TarRead(const ArchiveRequest& request) {
    return LibarchiveRead(request, {EnableTar});
}

int TgzRead(const ArchiveRequest& request) {
    return LibarchiveRead(request, {EnableTgz});
}

int GzRead(const ArchiveRequest& request) {
    return LibarchiveRead(request, {EnableTarOrSingleFile<archive_read_support_filter_gzip>});
}

int Bz2Read(const ArchiveRequest& request) {
    return LibarchiveRead(request, {EnableTarOrSingleFile<archive_read_support_filter_bzip2>});
}

int XzRead(const ArchiveRequest& request) {
    return LibarchiveRead(request, {EnableTarOrSingleFile<archive_read_support_filter_xz>});
}

int SevenZipRead(const ArchiveRequest& request) {
    return LibarchiveRead(request, {Enable7z});
}

int RarRead(const ArchiveRequest& request) {
    return LibarchiveRead(request, {EnableRar, RarVolumePart});
}

int CabRead(const ArchiveRequest& request) {
    return LibarchiveRead(request, {EnableCab, CabinetOfASet});
}

}  // namespace voltary
