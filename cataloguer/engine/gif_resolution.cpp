/*
 * Reads the width, height and colour count from the start of a GIF87a file into a scan entry's
 * comment, showing a centred message while it works.
 */
#include <array>
#include <string>

#include "cataloguer/engine/archive_file.h"
#include "cataloguer/engine/automatic_comments.h"
#include "common/little_endian.h"

namespace voltary {
namespace {

constexpr std::string_view kSignature = "GIF87a";
constexpr std::size_t kHeaderSize = 11;

}  // namespace

void GifResolutionRead(dos::Dos& dos, std::string_view paddedName, bool zipCommentUnextracted,
                       const MessageRow& row, LpText<30>& entryComment) {
    if (!zipCommentUnextracted) return;
    const std::string base = BaseNameOf(paddedName);
    const std::string message = "Getting GIF File Resolution For " + base;
    // Centres the message: "Getting GIF File Resolution For GAMES" has 37 characters, so the
    // column is (78 - 37) / 2 + 1 = 21.
    if (row.show) row.show((78 - static_cast<int>(message.size())) / 2 + 1, message);

    // The block is exactly the header's size, so the header takes one DOS read.
    ArchiveFile file(static_cast<std::int32_t>(kHeaderSize));
    std::array<std::uint8_t, kHeaderSize> header{};
    if (file.Open(dos, base + ".GIF") == dos::kOk && file.ReadExact(0, header) &&
        std::string_view(reinterpret_cast<const char*>(header.data()), 6) == kSignature) {
        // The low three bits of byte 10 give the colour count: a value of 3 gives 1 << 4 = 16.
        const int colours = 1 << ((header[10] & 7) + 1);
        entryComment.assign(std::to_string(GetUint16(header, 6)) + "x" +
                            std::to_string(GetUint16(header, 8)) + "x" + std::to_string(colours));
    }
    // Cleared whether or not the file could be read. An unreadable file, or one without the
    // signature, leaves the comment as it was.
    if (row.clear) row.clear();
}

}  // namespace voltary
