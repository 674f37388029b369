/*
 * Converts menu records between MenuRecord and their 465-byte layout. The title, eleven names and
 * ten commands are stored as 21-byte counted texts in that order, followed by the sort order and
 * two colour bytes. Decoding accepts a short span and fills only the fields that fit, while
 * encoding needs the whole record.
 */
#include "common/menu_record.h"

#include "common/little_endian.h"

namespace voltary {
namespace {

// Names occupy bytes 21 to 251, and commands occupy bytes 252 to 461, ten texts of 21 bytes.
constexpr std::size_t kTitleAt = 0, kNamesAt = kMenuTextSize, kCommandsAt = 12 * kMenuTextSize,
                      kSortOrderAt = 462, kTextColourAt = 463, kBackgroundColourAt = 464;
static_assert(kCommandsAt == 252 && kCommandsAt + 10 * kMenuTextSize == kSortOrderAt);

}  // namespace

void DecodeMenuRecord(std::span<const std::uint8_t> in, MenuRecord& record) {
    const auto text = [in](std::size_t offset, MenuText& field) {
        // Example: a 100-byte span decodes the title and names 0 to 2, because name 3 would end at
        // byte 105.
        if (offset + kMenuTextSize <= in.size()) field = GetText<20>(in, offset);
    };
    const auto byte = [in](std::size_t offset, std::uint8_t& field) {
        if (offset < in.size()) field = in[offset];
    };
    text(kTitleAt, record.title);
    for (std::size_t i = 0; i < record.names.size(); ++i) {
        text(kNamesAt + kMenuTextSize * i, record.names[i]);
    }
    for (std::size_t i = 0; i < record.commands.size(); ++i) {
        text(kCommandsAt + kMenuTextSize * i, record.commands[i]);
    }
    byte(kSortOrderAt, record.sortOrder);
    byte(kTextColourAt, record.textColour);
    byte(kBackgroundColourAt, record.backgroundColour);
}

void EncodeMenuRecord(const MenuRecord& record, std::span<std::uint8_t, kMenuRecordSize> out) {
    PutText(out, kTitleAt, record.title);
    for (std::size_t i = 0; i < record.names.size(); ++i) {
        PutText(out, kNamesAt + kMenuTextSize * i, record.names[i]);
    }
    for (std::size_t i = 0; i < record.commands.size(); ++i) {
        PutText(out, kCommandsAt + kMenuTextSize * i, record.commands[i]);
    }
    out[kSortOrderAt] = record.sortOrder;
    out[kTextColourAt] = record.textColour;
    out[kBackgroundColourAt] = record.backgroundColour;
}

}  // namespace voltary
