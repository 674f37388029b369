/*
 * Finds and applies the main ZIP comment of a catalogue entry. ZipCommentSearch acts only while
 * zipCommentUnextracted is set and the padded name has ZIP from position 9. It shows a centred
 * message, opens the base name plus .ZIP, and lets ReadMainComment find the
 * end-of-central-directory signature by a backward windowed search and read up to 30 comment
 * bytes. ZipCommentsApply copies a main comment to the entry and, when asked, to members whose
 * comment is empty.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "cataloguer/engine/archive_file.h"
#include "cataloguer/engine/automatic_comments.h"
#include "common/little_endian.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;  // PK 5 6
// The first window is the last 252 bytes, since q+256 is clipped to the size. Each next window
// starts 252 bytes earlier and runs 4 bytes into the previous one, so a signature split by the
// boundary is still found.
constexpr std::int64_t kWindow = 256, kStep = 252;   // windows overlap by 4 bytes
constexpr std::int64_t kChunk = 65536;               // windows are served from one read
constexpr std::size_t kMaxComment = 30;

// The end-of-central-directory signature, searched from the end of the file backwards in
// overlapping windows; within a window the first match counts.
std::optional<std::int64_t> FindEndSignature(ArchiveFile& file) {
    std::vector<std::uint8_t> chunk;
    std::int64_t chunkStart = 0, chunkEnd = 0;
    for (std::int64_t q = file.Size();;) {
        q = std::max<std::int64_t>(q - kStep, 0);
        const std::int64_t windowEnd = std::min(q + kWindow, file.Size());
        // A 64 KiB read ending at the window's end is made only when the window leaves the bytes
        // held; a 1,000-byte file is read once, as bytes 0 to 999.
        if (q < chunkStart || windowEnd > chunkEnd) {
            chunkEnd = windowEnd;
            chunkStart = std::max<std::int64_t>(chunkEnd - kChunk, 0);
            chunk.resize(static_cast<std::size_t>(chunkEnd - chunkStart));
            if (!file.ReadExact(chunkStart, chunk)) return std::nullopt;
        }
        for (std::int64_t i = q; i + 4 <= windowEnd; ++i)
            if (GetUint32(chunk, static_cast<std::size_t>(i - chunkStart)) == kEndSignature)
                return i;
        if (q == 0) return std::nullopt;
    }
}

std::optional<std::string> ReadMainComment(ArchiveFile& file) {
    const std::optional<std::int64_t> end = FindEndSignature(file);
    if (!end) return std::nullopt;
    std::array<std::uint8_t, 18> record{};
    if (!file.ReadExact(*end + 4, record)) return std::nullopt;
    // The comment length is at offset 20 of the record, 16 here because the read starts past the
    // signature; a 500-byte comment reads just 30 bytes.
    std::vector<std::uint8_t> text(std::min<std::size_t>(GetUint16(record, 16), kMaxComment));
    if (!file.ReadExact(*end + 22, text)) return std::nullopt;
    return CleanComment({reinterpret_cast<const char*>(text.data()), text.size()});
}

}  // namespace

std::string BaseNameOf(std::string_view paddedName) {
    std::string_view base = paddedName.substr(0, 8);
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    return std::string(base);
}

void ZipCommentSearch(dos::Dos& dos, std::string_view paddedName, bool zipCommentUnextracted,
                      const MessageRow& row, LpText<30>& entryComment) {
    if (!zipCommentUnextracted ||
        paddedName.substr(std::min<std::size_t>(9, paddedName.size())) != "ZIP")
        return;
    const std::string base = BaseNameOf(paddedName);
    const std::string message = "Searching For ZIP File Comment In " + base;
    // For base FOO the 37-character message starts at column 21; blanks of the same length erase
    // it afterwards.
    const int column = (78 - static_cast<int>(message.size())) / 2 + 1;
    if (row.show) row.show(column, message);

    ArchiveFile file(static_cast<std::int32_t>(kChunk));
    if (file.Open(dos, base + ".ZIP") == dos::kOk) {
        if (const std::optional<std::string> comment = ReadMainComment(file))
            entryComment.assign(*comment);
    }
    if (row.show) row.show(column, Repeat(static_cast<int>(message.size()), ' '));
}

void ZipCommentsApply(const LpText<30>& mainComment, LpText<30>* zipEntryComment,
                      MemberTable& table, bool mainZipCommentCopy) {
    // An empty table leaves even the entry's comment unchanged.
    if (table.count == 0) return;
    if (zipEntryComment != nullptr) *zipEntryComment = mainComment;
    if (!mainZipCommentCopy) return;
    for (int i = 0; i < table.count; ++i) {
        if (table.members[i].comment.length == 0) table.members[i].comment = mainComment;
    }
}

}  // namespace voltary
