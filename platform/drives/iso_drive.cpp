/*
 * Reads an ISO 9660 image as a read-only DOS drive. Mount scans the volume descriptors and takes
 * the block size, block count and label from the primary descriptor. It prefers a Joliet root when
 * a supplementary descriptor qualifies; otherwise it looks for Rock Ridge in the root's own "."
 * record. ReadDirectory decodes one directory's records, merges files split over several extents,
 * applies Rock Ridge names, times and relocations, and gives each entry a DOS name through
 * AssignShortNames. Root and ReadDirectory use volume_ without checking it, so Mount must have
 * succeeded first, which ImageDrive's Find ensures.
 */
#include "platform/drives/iso_drive.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/drives/disk_space.h"
#include "platform/drives/host_attributes.h"
#include "platform/drives/short_names.h"

namespace dos {

namespace {

// The descriptors start 16 blocks of 2048 bytes into the image, whatever block size the volume
// declares afterwards.
constexpr std::uint64_t kDescriptorsAt = 16 * 2048;
// Bounds the descriptor scan when no terminator is found.
constexpr int kMaxDescriptors = 64;
// A directory larger than this is refused instead of being read into memory.
constexpr std::uint64_t kMaxDirectoryBytes = 32u << 20;
// Caps the chain of continuation areas, so a continuation that points back at itself cannot loop
// without end.
constexpr int kMaxContinuations = 16;
constexpr std::size_t kRecordMinimum = 34;
constexpr std::uint8_t kFlagDirectory = 0x02;
constexpr std::uint8_t kFlagAssociated = 0x04;
constexpr std::uint8_t kFlagMultiExtent = 0x80;

// ISO fields are stored in both byte orders; only the little-endian half is read.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// A recording date (7 bytes: years since 1900, month, day, hour, minute, second, offset
// from GMT in quarter hours) as a moment, as Linux reads it.
std::time_t RecordingTime(const std::uint8_t* d) {
    std::tm tm{};
    // tm_year already counts from 1900, so the byte is used as it is.
    tm.tm_year = d[0];
    tm.tm_mon = d[1] - 1;
    tm.tm_mday = d[2];
    tm.tm_hour = d[3];
    tm.tm_min = d[4];
    tm.tm_sec = d[5];
    // timegm reads the fields as UTC, and the recorded offset is then subtracted: offset 4 (one
    // hour east of GMT) turns 12:00 into 11:00 GMT.
    std::time_t when = timegm(&tm);
    const auto offset = static_cast<std::int8_t>(d[6]);
    // Offsets outside plus or minus 52 quarter hours are ignored and the time is kept as UTC.
    if (offset >= -52 && offset <= 52) when -= offset * 15 * 60;
    return when;
}

// The long form of a Rock Ridge time stamp: "YYYYMMDDHHMMSScc" and the offset byte.
std::time_t LongFormTime(const std::uint8_t* d) {
    auto number = [d](int at, int digits) {
        int value = 0;
        for (int i = 0; i < digits; ++i) {
            const int c = d[at + i];
            // A character that is not a digit counts as 0 instead of rejecting the stamp.
            value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
        }
        return value;
    };
    const std::uint8_t shortForm[7] = {
        static_cast<std::uint8_t>(std::clamp(number(0, 4) - 1900, 0, 255)),
        static_cast<std::uint8_t>(number(4, 2)),
        static_cast<std::uint8_t>(number(6, 2)),
        static_cast<std::uint8_t>(number(8, 2)),
        static_cast<std::uint8_t>(number(10, 2)),
        static_cast<std::uint8_t>(number(12, 2)),
        d[16]};
    return RecordingTime(shortForm);
}

// UCS-2 big-endian as UTF-8.
std::string JolietName(const std::uint8_t* p, std::size_t length) {
    std::string name;
    // Each 16-bit unit is encoded on its own, as one, two or three bytes depending on its value;
    // an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        const unsigned c = static_cast<unsigned>(p[i]) << 8 | p[i + 1];
        if (c < 0x80) {
            name += static_cast<char>(c);
        } else if (c < 0x800) {
            name += static_cast<char>(0xC0 | c >> 6);
            name += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            name += static_cast<char>(0xE0 | c >> 12);
            name += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            name += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return name;
}

// "NAME.EXT;1" as "NAME.EXT", "README.;1" as "README".
std::string WithoutVersion(std::string name) {
    // Only an all-digit suffix after the last semicolon is removed, so "A;B" keeps its semicolon.
    const auto semicolon = name.rfind(';');
    if (semicolon != std::string::npos &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(semicolon) + 1, name.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        name.resize(semicolon);
    }
    // A name with an empty extension keeps no trailing dot.
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

// One directory record, with what its Rock Ridge entries add.
struct Record {
    std::string name;
    std::uint8_t flags = 0;
    std::uint64_t offset = 0;  // of its data in the image
    std::uint64_t length = 0;
    std::uint64_t start = 0;  // its first block
    std::time_t time = 0;
    // Collects NM pieces across entries; rockNameDone stops the collection once a piece without
    // the continue flag has arrived.
    std::string rockName;
    bool rockNameDone = false;
    bool relocated = false;  // Rock Ridge RE: shown where its child link stands
    // -1 when the record has no CL entry; otherwise the block where the relocated directory lies.
    std::int64_t childLink = -1;
};

}  // namespace

IsoDrive::IsoDrive(std::string path) : file_(std::make_shared<ImageFile>(std::move(path), false)) {}

bool IsoDrive::Ready() const {
    // Mount can reread the image, so the const Ready casts constness away to call it.
    return const_cast<IsoDrive*>(this)->Mount() == kOk;
}

namespace {

// Reads a record at `p` (of `size` bytes, at least the fixed part) into `record`; false
// when its lengths do not fit.
bool DecodeRecord(const std::uint8_t* p, std::size_t size, std::uint32_t blockBytes,
                  Record& record) {
    // p[32] is read before size is checked; every caller passes at least the fixed 34-byte part.
    const std::size_t nameLength = p[32];
    if (size < kRecordMinimum || 33 + nameLength > size) return false;
    record.flags = p[25];
    record.start = Le32(p + 2);
    // p[1] counts the extended attribute blocks that precede the data: start 20, p[1] 0 and
    // 2048-byte blocks give offset 40960.
    record.offset = (record.start + p[1]) * std::uint64_t{blockBytes};
    record.length = Le32(p + 10);
    record.time = RecordingTime(p + 18);
    record.name.assign(reinterpret_cast<const char*>(p + 33), nameLength);
    return true;
}

}  // namespace

Error IsoDrive::Mount() {
    // An unchanged image whose volume is already read is reused; otherwise every cached directory
    // is dropped before anything is read again.
    if (!file_->Changed() && volume_) return kOk;
    ForgetDirectories();
    volume_.reset();
    if (!file_->IsOpen()) return kDriveNotReady;
    auto volume = std::make_unique<Volume>();
    bool primary = false;
    std::uint8_t d[2048];
    for (int i = 0; i < kMaxDescriptors; ++i) {
        // A descriptor that cannot be read ends the scan, for example when the image is short.
        if (file_->ReadAt(kDescriptorsAt + i * 2048u, sizeof d, d) != kOk) break;
        // The scan stops at the first block without the standard identifier, or at the set
        // terminator of type 255.
        if (std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255) break;
        const bool isJoliet = d[0] == 2 && d[88] == '%' && d[89] == '/' &&
                              (d[90] == '@' || d[90] == 'C' || d[90] == 'E');
        // Only the primary descriptor (type 1) and a qualifying supplementary descriptor are used;
        // all others are skipped.
        if (d[0] != 1 && !isJoliet) continue;
        Record root;
        const std::uint32_t blockBytes = Le16(d + 128);
        // The block size must be a power of two from 512 to 2048, and the root record at byte 156
        // must decode within 34 bytes; otherwise the descriptor is skipped.
        if (blockBytes < 512 || blockBytes > 2048 || (blockBytes & (blockBytes - 1)) != 0 ||
            !DecodeRecord(d + 156, 34, blockBytes, root)) {
            continue;
        }
        // Only the first primary descriptor counts.
        if (d[0] == 1 && !primary) {
            primary = true;
            volume->blockBytes = blockBytes;
            volume->blocks = Le32(d + 80);
            volume->label.assign(reinterpret_cast<const char*>(d + 40), 11);
            while (!volume->label.empty() && volume->label.back() == ' ') volume->label.pop_back();
            // A Joliet root already found keeps its place, so the Joliet root wins whichever
            // descriptor comes first.
            if (!volume->joliet) {
                volume->root.start = root.start;
                volume->root.extents = {{root.offset, root.length}};
                volume->root.info.attr = kAttrDirectory;
                PackDosTime(root.time, volume->root.info.date, volume->root.info.time);
            }
        } else if (isJoliet && !volume->joliet) {
            volume->joliet = true;
            volume->root.start = root.start;
            volume->root.extents = {{root.offset, root.length}};
            volume->root.info.attr = kAttrDirectory;
            PackDosTime(root.time, volume->root.info.date, volume->root.info.time);
        }
    }
    // Without a primary descriptor there is no block count or label, so a Joliet descriptor alone
    // does not make the drive ready.
    if (!primary) return kDriveNotReady;
    // Rock Ridge is looked for only without Joliet, because Joliet names take precedence over it.
    if (!volume->joliet) {
        // Rock Ridge announces itself in the system use area of the root's "." record.
        const Extent& root = volume->root.extents.front();
        std::uint8_t first[255] = {};
        const std::uint64_t size = std::min<std::uint64_t>(sizeof first, root.length);
        // first[0] is the record length and first[32] the name length; a one-byte name marks the
        // "." record.
        if (size >= kRecordMinimum && file_->ReadAt(root.offset, size, first) == kOk &&
            first[0] <= size && first[32] == 1) {
            const std::size_t use = 34;  // a one-byte name, no padding
            // The SP entry needs 7 bytes; its last byte gives how many bytes every other record's
            // system use area skips before its entries.
            if (first[0] >= use + 7 && first[use] == 'S' && first[use + 1] == 'P' &&
                first[use + 4] == 0xBE && first[use + 5] == 0xEF) {
                volume->rockRidge = true;
                volume->suspSkip = first[use + 6];
            }
        }
    }
    // volume_ is set only once the volume has been read in full.
    volume_ = std::move(volume);
    return kOk;
}

Error IsoDrive::Root(ImageEntry& root) {
    // volume_ is used unchecked here; this relies on Mount having succeeded first.
    root = volume_->root;
    return kOk;
}

namespace {

// The Rock Ridge entries of one system use area: the name (NM), the modification time
// (TF), relocation (RE, CL); a continuation area (CE) is read on, a bounded number of times.
void ReadRockRidge(const ImageFile& file, std::uint32_t blockBytes, const std::uint8_t* area,
                   std::size_t size, Record& record) {
    std::vector<std::uint8_t> continuation;
    // Pass 0 parses the record's own area, and each later pass parses one continuation, up to
    // kMaxContinuations.
    for (int hop = 0; hop <= kMaxContinuations; ++hop) {
        std::int64_t nextBlock = -1;
        std::uint64_t nextOffset = 0;
        std::uint64_t nextLength = 0;
        std::size_t at = 0;
        while (at + 4 <= size) {
            const std::uint8_t* e = area + at;
            const std::size_t length = e[2];
            // An entry shorter than 4 bytes or running past the area ends the parse of this area.
            if (length < 4 || at + length > size) break;
            // ST marks the end of the entries.
            if (e[0] == 'S' && e[1] == 'T') break;
            if (e[0] == 'N' && e[1] == 'M' && length >= 5 && !record.rockNameDone) {
                const std::uint8_t flags = e[4];
                // NM flags 0x02 and 0x04 mark the current and parent directory; such pieces add no
                // text.
                if ((flags & 0x06) == 0) {
                    record.rockName.append(reinterpret_cast<const char*>(e + 5), length - 5);
                }
                // Without the continue flag (0x01) this piece completes the name, and later NM
                // entries are ignored.
                if ((flags & 0x01) == 0) record.rockNameDone = true;
            } else if (e[0] == 'T' && e[1] == 'F' && length >= 5) {
                const std::uint8_t flags = e[4];
                const std::size_t stamp = (flags & 0x80) != 0 ? 17 : 7;
                // Creation comes first when present; the modification time follows.
                const std::size_t modify = 5 + ((flags & 0x01) != 0 ? stamp : 0);
                // The modification time needs flag 0x02 and enough bytes: flags 0x03 with short
                // stamps put it at byte 12, needing a length of at least 19.
                if ((flags & 0x02) != 0 && modify + stamp <= length) {
                    record.time =
                        stamp == 17 ? LongFormTime(e + modify) : RecordingTime(e + modify);
                }
            } else if (e[0] == 'R' && e[1] == 'E') {
                record.relocated = true;
            } else if (e[0] == 'C' && e[1] == 'L' && length >= 12) {
                // The block of the relocated directory this record stands for.
                record.childLink = Le32(e + 4);
            } else if (e[0] == 'C' && e[1] == 'E' && length >= 28) {
                // Block, offset and length of the continuation area; if an area holds several CE
                // entries, the last one counts.
                nextBlock = Le32(e + 4);
                nextOffset = Le32(e + 12);
                nextLength = Le32(e + 20);
            }
            at += length;
        }
        // No CE entry, an empty one, or one over 64 KiB ends the walk.
        if (nextBlock < 0 || nextLength == 0 || nextLength > 64 * 1024) return;
        continuation.resize(nextLength);
        if (file.ReadAt(static_cast<std::uint64_t>(nextBlock) * blockBytes + nextOffset, nextLength,
                        continuation.data()) != kOk) {
            return;
        }
        area = continuation.data();
        size = continuation.size();
    }
}

}  // namespace

Error IsoDrive::ReadDirectory(const ImageEntry& dir, std::vector<ImageEntry>& entries) {
    entries.clear();
    const Volume& volume = *volume_;
    const Extent extent = dir.extents.empty() ? Extent{} : dir.extents.front();
    // An oversized directory fails with 31 before any memory is allocated for it.
    if (extent.length > kMaxDirectoryBytes) return kGeneralFailure;
    std::vector<std::uint8_t> bytes(extent.length);
    if (const Error error = file_->ReadAt(extent.offset, bytes.size(), bytes.data());
        error != kOk) {
        return error;
    }
    std::vector<Record> records;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = bytes[at];
        if (length == 0) {
            // Records never cross a sector; the rest of this one is padding.
            at = (at / 2048 + 1) * 2048;
            continue;
        }
        Record record;
        // One malformed record fails the whole directory instead of listing part of it.
        if (length < kRecordMinimum || at + length > bytes.size() ||
            !DecodeRecord(bytes.data() + at, length, volume.blockBytes, record)) {
            return kGeneralFailure;
        }
        const std::size_t nameLength = bytes[at + 32];
        // The "." and ".." records have a one-byte name of 0 or 1.
        const bool dot = nameLength == 1 && (bytes[at + 33] == 0 || bytes[at + 33] == 1);
        // Associated files are left out of the listing.
        if (!dot && (record.flags & kFlagAssociated) == 0) {
            if (volume.rockRidge) {
                const std::size_t use =
                    33 + nameLength + (nameLength % 2 == 0 ? 1 : 0) + volume.suspSkip;
                if (use < length) {
                    ReadRockRidge(*file_, volume.blockBytes, bytes.data() + at + use, length - use,
                                  record);
                }
            }
            records.push_back(std::move(record));
        }
        at += length;
    }

    // A file in several extents comes as records of one name, all but the last flagged.
    std::vector<std::pair<std::string, ImageEntry>> found;
    bool continuing = false;
    for (const Record& record : records) {
        // A relocated directory is hidden here and appears where its CL record stands.
        if (record.relocated) continue;
        const bool directory = (record.flags & kFlagDirectory) != 0 || record.childLink >= 0;
        // A non-directory record after a flagged one adds its extent to the previous entry, and
        // the sizes add up: records of 100 and 50 bytes give one file of 150.
        if (continuing && !found.empty() && !directory) {
            ImageEntry& entry = found.back().second;
            entry.extents.push_back({record.offset, record.length});
            entry.bytes += record.length;
            entry.info.size = DosSize(static_cast<std::int64_t>(entry.bytes));
            // continuing stays on while records keep the flag; the first unflagged record closes
            // the file.
            continuing = (record.flags & kFlagMultiExtent) != 0;
            continue;
        }
        continuing = !directory && (record.flags & kFlagMultiExtent) != 0;
        std::string name =
            volume.joliet ? JolietName(reinterpret_cast<const std::uint8_t*>(record.name.data()),
                                       record.name.size())
                          : record.name;
        // A Rock Ridge name is used as it stands; only ISO names have their version and trailing
        // dot stripped.
        if (!volume.joliet && volume.rockRidge && !record.rockName.empty()) {
            name = record.rockName;
        } else {
            name = WithoutVersion(std::move(name));
        }
        if (name.empty() || name == "." || name == "..") continue;
        ImageEntry entry;
        // Every file is marked read-only, since nothing on the image can change.
        entry.info.attr = directory ? kAttrDirectory : kAttrReadOnly;
        PackDosTime(record.time, entry.info.date, entry.info.time);
        entry.start = record.start;
        if (record.childLink >= 0) {
            // A relocated directory: its own "." record gives where it lies.
            std::uint8_t self[kRecordMinimum];
            Record moved;
            // CL gives the block where the relocated directory's own records begin; its first
            // record, ".", holds the directory's length.
            const auto where = static_cast<std::uint64_t>(record.childLink) * volume.blockBytes;
            if (file_->ReadAt(where, sizeof self, self) != kOk ||
                !DecodeRecord(self, sizeof self, volume.blockBytes, moved)) {
                // A relocated directory whose "." record cannot be read or decoded is left out of
                // the listing.
                continue;
            }
            // start becomes the child link, so this directory's cache key matches the place where
            // it actually lies.
            entry.start = static_cast<std::uint64_t>(record.childLink);
            entry.extents = {{where, moved.length}};
        } else {
            entry.extents = {{record.offset, record.length}};
        }
        // Directories keep bytes and size at zero.
        if (!directory) {
            entry.bytes = record.length;
            entry.info.size = DosSize(static_cast<std::int64_t>(record.length));
        }
        found.emplace_back(std::move(name), std::move(entry));
    }

    // Sorting by long name gives AssignShortNames the same input order each time the same
    // directory is read.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    names.reserve(found.size());
    for (const auto& [name, entry] : found) names.push_back(name);
    // dosNames is read by the same index as found, one name per entry.
    std::vector<std::string> dosNames = AssignShortNames(names);
    for (std::size_t i = 0; i < found.size(); ++i) {
        found[i].second.info.name = std::move(dosNames[i]);
        entries.push_back(std::move(found[i].second));
    }
    return kOk;
}

Error IsoDrive::OpenFile(const ImageEntry& file, std::unique_ptr<FileHandle>& handle) {
    // The reader captures copies of the shared image and the extents, so the handle keeps working
    // after the directory cache is cleared.
    std::shared_ptr<ImageFile> image = file_;
    std::vector<Extent> extents = file.extents;
    handle = std::make_unique<ImageFileHandle>(
        file.bytes, [image, extents](std::uint64_t offset, std::uint64_t bytes, std::uint8_t* out) {
            for (const Extent& extent : extents) {
                if (bytes == 0) break;
                // Extents before the wanted offset are passed over by subtracting their lengths:
                // offset 5000 with extents of 4096 and 8192 reads from byte 904 of the second.
                if (offset >= extent.length) {
                    offset -= extent.length;
                    continue;
                }
                const std::uint64_t count = std::min(bytes, extent.length - offset);
                if (const Error error = image->ReadAt(extent.offset + offset, count, out);
                    error != kOk) {
                    return error;
                }
                out += count;
                bytes -= count;
                // After the first extent read, each later extent is read from its beginning.
                offset = 0;
            }
            return kOk;
        });
    return kOk;
}

Error IsoDrive::FreeSpace(DiskSpace& space) {
    if (const Error error = Mount(); error != kOk) return error;
    // The volume's size is blocks times block size: 300000 blocks of 2048 bytes give 614400000
    // bytes.
    space = CapDiskSpace(volume_->blocks * volume_->blockBytes, 0, volume_->blockBytes);
    return kOk;
}

Error IsoDrive::ReadLabel(std::string& label) {
    label.clear();
    if (const Error error = Mount(); error != kOk) return error;
    label = volume_->label;
    return kOk;
}

DriveInfo IsoDrive::Data() {
    // Without a readable medium an empty DriveInfo is returned.
    if (Mount() != kOk) return DriveInfo{};
    return DriveInfo{static_cast<std::uint16_t>(volume_->blockBytes), 0xF8};
}

}  // namespace dos
