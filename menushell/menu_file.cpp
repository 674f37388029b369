#include "menushell/menu_file.h"

#include <algorithm>
#include <vector>

namespace qm {
namespace {

void DecodeText(const std::uint8_t* bytes, std::size_t offset, std::size_t available,
                MenuText& text) {
    if (offset + kMenuTextSize > available) return;
    text.length = bytes[offset];
    std::copy(bytes + offset + 1, bytes + offset + kMenuTextSize, text.chars.begin());
}

void DecodeByte(const std::uint8_t* bytes, std::size_t offset, std::size_t available,
                std::uint8_t& value) {
    if (offset < available) value = bytes[offset];
}

}  // namespace

std::string MenuText::Text() const {
    const std::size_t count = std::min<std::size_t>(length, chars.size());
    return std::string(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(count));
}

void MenuText::Set(std::string_view text) {
    // As a string assignment does: the bytes behind the new text stay as they were.
    const std::size_t count = std::min(text.size(), chars.size());
    length = static_cast<std::uint8_t>(count);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), chars.begin());
}

void DecodeMenuRecord(const std::uint8_t* bytes, std::size_t available, MenuRecord& record) {
    DecodeText(bytes, 0, available, record.title);
    for (std::size_t i = 0; i < record.names.size(); ++i) {
        DecodeText(bytes, kMenuTextSize * (i + 1), available, record.names[i]);
    }
    for (std::size_t i = 0; i < record.commands.size(); ++i) {
        DecodeText(bytes, kMenuTextSize * (i + 12), available, record.commands[i]);
    }
    DecodeByte(bytes, 462, available, record.sortOrder);
    DecodeByte(bytes, 463, available, record.textColour);
    DecodeByte(bytes, 464, available, record.backgroundColour);
}

bool LoadMenuFile(dos::Dos& dos, std::array<MenuRecord, 11>& menus) {
    dos::File file;
    if (dos.Open("qm.ini", dos::OpenMode::kRead, 1, file) != dos::kOk) return false;
    std::vector<std::uint8_t> bytes(kMenuRecordSize * kMenuRecords);
    std::int32_t done = 0;
    file.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()), done);
    file.Close();
    for (int n = 0; n < kMenuRecords; ++n) {
        const std::size_t start = kMenuRecordSize * static_cast<std::size_t>(n);
        if (static_cast<std::size_t>(done) <= start) break;
        DecodeMenuRecord(bytes.data() + start, static_cast<std::size_t>(done) - start, menus[n]);
    }
    return true;
}

}  // namespace qm
