#include "cataloguer/engine/libarchive_frame.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cataloguer/engine/member_names.h"

namespace voltary {
namespace {

// The archive file's cache only serves the first bytes (the gzip header); the data comes
// in blocks of the read size, straight into the reader's own buffer.
constexpr std::int32_t kHeaderBlock = 512;
constexpr std::size_t kReadSize = 64 * 1024;
// A compressed tar is walked by decompressing it. A stream that gives more than this many
// bytes per byte of the file, plus the allowance, is a bomb rather than an archive: gzip
// cannot get past 1,032 to 1, so only a stream of bzip2, xz or compress made to expand
// (zeros, mostly) is stopped, after work in proportion to the file's size.
constexpr std::int64_t kMaxExpansion = 1100;
constexpr std::int64_t kExpansionAllowance = std::int64_t{16} << 20;
constexpr std::int64_t kLargestSize = std::numeric_limits<std::int32_t>::max();

// The archive as libarchive reads it: from the DOS file, through a buffer of ours.
class DosSource {
  public:
    explicit DosSource(ArchiveFile& file) : file_(file), buffer_(kReadSize) {}

    void Attach(archive* reader) {
        archive_read_set_callback_data(reader, this);
        archive_read_set_read_callback(reader, Read);
        archive_read_set_skip_callback(reader, Skip);
        archive_read_set_seek_callback(reader, Seek);
    }

  private:
    ArchiveFile& file_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t pos_ = 0;

    static la_ssize_t Read(archive* reader, void* self, const void** out) {
        DosSource& source = *static_cast<DosSource*>(self);
        std::size_t got = 0;
        if (source.file_.ReadAt(source.pos_, source.buffer_, got) != dos::kOk) {
            archive_set_error(reader, EIO, "read error");
            return ARCHIVE_FATAL;
        }
        source.pos_ += static_cast<std::int64_t>(got);
        *out = source.buffer_.data();
        return static_cast<la_ssize_t>(got);
    }

    // Never past the end, so that a member cut short shows as a truncated archive.
    static la_int64_t Skip(archive*, void* self, la_int64_t request) {
        DosSource& source = *static_cast<DosSource*>(self);
        const std::int64_t skipped =
            std::clamp<std::int64_t>(request, 0, source.file_.Size() - source.pos_);
        source.pos_ += skipped;
        return skipped;
    }

    static la_int64_t Seek(archive*, void* self, la_int64_t offset, int whence) {
        DosSource& source = *static_cast<DosSource*>(self);
        const std::int64_t size = source.file_.Size();
        const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? source.pos_ : size;
        if (offset < -base) return ARCHIVE_FATAL;
        // Beyond the end reads nothing; held there, the sum cannot overflow.
        source.pos_ = offset > size - base ? size : base + offset;
        return source.pos_;
    }
};

// Names come from libarchive in the character set of the locale: UTF-8 while a reader
// works, whatever the program's locale, so that code page 437 can be made of them.
class Utf8Locale {
  public:
    Utf8Locale()
        : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})),
          previous_(utf8_ != locale_t{} ? uselocale(utf8_) : locale_t{}) {}
    ~Utf8Locale() {
        if (utf8_ == locale_t{}) return;
        uselocale(previous_);
        freelocale(utf8_);
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

  private:
    locale_t utf8_;
    locale_t previous_;
};

struct ReaderFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};

bool Usable(int result) {
    return result == ARCHIVE_OK || result == ARCHIVE_WARN;
}

// DOS date and time of a member.
struct Stamp {
    std::uint16_t date = 0, time = 0;
};

class LibarchiveWalk {
  public:
    LibarchiveWalk(const ArchiveRequest& request, ArchiveFile& file, MemberCollector& members)
        : request_(request), file_(file), members_(members) {}

    bool Read(const LibarchiveFormats& formats) {
        // Only gzip headers name the file they hold: flag 8 of byte 3.
        const std::span<const std::uint8_t> head = file_.Peek(0, 4);
        gzipNamed_ = head.size() == 4 && head[0] == 0x1F && head[1] == 0x8B && (head[3] & 8) != 0;

        const Utf8Locale names;
        const std::unique_ptr<archive, ReaderFree> owner(archive_read_new());
        archive* reader = owner.get();
        if (reader == nullptr) return false;
        formats.enable(reader);
        DosSource source(file_);
        source.Attach(reader);
        if (archive_read_open1(reader) != ARCHIVE_OK) return false;
        const std::int64_t budget = kMaxExpansion * file_.Size() + kExpansionAllowance;
        for (;;) {
            archive_entry* entry = nullptr;
            const int result = archive_read_next_header(reader, &entry);
            // An empty stream: one empty file when it came through a decompressor.
            if (result == ARCHIVE_EOF && archive_format(reader) == ARCHIVE_FORMAT_EMPTY) {
                if (archive_filter_count(reader) < 2) return false;
                EnterSingleFile(std::string(), 0, OwnStamp());
                return true;
            }
            if (result == ARCHIVE_EOF) return true;
            if (!Usable(result)) return false;
            if ((archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_RAW)
                return ReadSingleFile(reader, entry);
            if (!IsDirectory(entry)) Enter(entry);
            if (!PassData(reader, budget)) return false;
        }
    }

  private:
    const ArchiveRequest& request_;
    ArchiveFile& file_;
    MemberCollector& members_;
    bool gzipNamed_ = false;
    Stamp ownStamp_;
    bool ownStampKnown_ = false;

    static bool IsDirectory(archive_entry* entry) {
        const char* path = archive_entry_pathname(entry);
        const std::string_view name = path != nullptr ? path : "";
        return archive_entry_filetype(entry) == AE_IFDIR ||
               (!name.empty() && (name.back() == '/' || name.back() == '\\'));
    }

    static std::string PathOf(archive_entry* entry) {
        const char* path = archive_entry_pathname(entry);
        if (path == nullptr) path = archive_entry_pathname_utf8(entry);
        const std::string_view name = path != nullptr ? path : "";
        return IsUtf8BeyondAscii(name) ? Utf8NameToCp437(name) : std::string(name);
    }

    // The archive file's own date and time, for members whose headers hold none.
    Stamp OwnStamp() {
        if (!ownStampKnown_) {
            dos::FindData found;
            if (request_.dos.FindFirst(request_.fileName, dos::kAttrAnyFile, found) == dos::kOk)
                ownStamp_ = {found.date, found.time};
            ownStampKnown_ = true;
        }
        return ownStamp_;
    }

    Stamp StampOf(archive_entry* entry) {
        if (archive_entry_mtime_is_set(entry) == 0) return OwnStamp();
        const CalendarTime local = UnixTimeToLocal(archive_entry_mtime(entry));
        return {DosDateOf(local), DosTimeOf(local)};
    }

    void Enter(archive_entry* entry) {
        if (members_.Full()) {
            members_.Skip();
            return;
        }
        const std::int64_t size =
            archive_entry_size_is_set(entry) != 0 ? archive_entry_size(entry) : 0;
        const Stamp stamp = StampOf(entry);
        members_.Offer(DosMemberName(PathOf(entry)), ClampedSize(std::max<std::int64_t>(size, 0)),
                       stamp.date, stamp.time, "");
    }

    // Past the data of the entry just read: seeking where the archive lies uncompressed (or
    // the format skips by itself), else decompressing block by block within the budget.
    static bool PassData(archive* reader, std::int64_t budget) {
        if (archive_filter_count(reader) < 2) return archive_read_data_skip(reader) == ARCHIVE_OK;
        for (;;) {
            const void* block = nullptr;
            std::size_t length = 0;
            la_int64_t offset = 0;
            const int result = archive_read_data_block(reader, &block, &length, &offset);
            if (result == ARCHIVE_EOF) return true;
            if (!Usable(result) || archive_filter_bytes(reader, 0) > budget) return false;
        }
    }

    // One compressed file: its size is what it decompresses to, counted up to the largest
    // size a record holds. Raw data that no filter decompressed is no file of this kind.
    bool ReadSingleFile(archive* reader, archive_entry* entry) {
        if (archive_filter_count(reader) < 2) return false;
        std::int64_t size = 0;
        bool ok = true;
        while (size <= kLargestSize) {
            const void* block = nullptr;
            std::size_t length = 0;
            la_int64_t offset = 0;
            const int result = archive_read_data_block(reader, &block, &length, &offset);
            if (result == ARCHIVE_EOF) break;
            if (!Usable(result)) {
                ok = false;
                break;
            }
            size += static_cast<std::int64_t>(length);
        }
        EnterSingleFile(gzipNamed_ ? PathOf(entry) : std::string(), size, StampOf(entry));
        return ok;
    }

    // Named after the archive without its extension when the header names no file.
    void EnterSingleFile(std::string name, std::int64_t size, Stamp stamp) {
        if (name.empty()) {
            const std::string_view file = request_.fileName;
            name = file.substr(0, file.rfind('.'));
        }
        members_.Offer(DosMemberName(name), ClampedSize(static_cast<std::uint64_t>(size)),
                       stamp.date, stamp.time, "");
    }
};

}  // namespace

int LibarchiveRead(const ArchiveRequest& request, const LibarchiveFormats& formats) {
    MemberCollector members(request.table, request.filespec, request.filesFound);
    ArchiveFile file(kHeaderBlock);
    if (file.Open(request.dos, request.fileName) != dos::kOk) return members.FinishKeeping(false);
    LibarchiveWalk walk(request, file, members);
    bool ok = walk.Read(formats);
    if (ok && formats.volumePart != nullptr && formats.volumePart(file)) ok = false;
    return members.FinishKeeping(ok);
}

}  // namespace voltary
