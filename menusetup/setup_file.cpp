#include "menusetup/setup_file.h"

#include <algorithm>
#include <vector>

#include "platform/drives/whole_file.h"

namespace qmsetup {
namespace {

void DecodeText(const std::uint8_t* bytes, SetupText& text) {
    text.length = bytes[0];
    std::copy(bytes + 1, bytes + kTextSize, text.chars.begin());
}

void EncodeText(const SetupText& text, std::uint8_t* bytes) {
    bytes[0] = text.length;
    std::copy(text.chars.begin(), text.chars.end(), bytes + 1);
}

}  // namespace

std::string SetupText::Text() const {
    const std::size_t count = std::min<std::size_t>(length, chars.size());
    return std::string(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(count));
}

void SetupText::Set(std::string_view text) {
    const std::size_t count = std::min(text.size(), chars.size());
    length = static_cast<std::uint8_t>(count);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), chars.begin());
}

void DecodeSetupRecord(const std::uint8_t* bytes, SetupRecord& record) {
    DecodeText(bytes, record.title);
    for (std::size_t i = 0; i < record.names.size(); ++i) {
        DecodeText(bytes + kTextSize * (i + 1), record.names[i]);
    }
    for (std::size_t i = 0; i < record.commands.size(); ++i) {
        DecodeText(bytes + kTextSize * (i + 12), record.commands[i]);
    }
    record.sortOrder = bytes[462];
    record.textColour = bytes[463];
    record.backgroundColour = bytes[464];
}

void EncodeSetupRecord(const SetupRecord& record, std::uint8_t* bytes) {
    EncodeText(record.title, bytes);
    for (std::size_t i = 0; i < record.names.size(); ++i) {
        EncodeText(record.names[i], bytes + kTextSize * (i + 1));
    }
    for (std::size_t i = 0; i < record.commands.size(); ++i) {
        EncodeText(record.commands[i], bytes + kTextSize * (i + 12));
    }
    bytes[462] = record.sortOrder;
    bytes[463] = record.textColour;
    bytes[464] = record.backgroundColour;
}

void FillDots(SetupRecords& records) {
    for (SetupRecord& record : records) {
        record.title.Set(".");
        for (std::size_t i = 0; i < 10; ++i) {
            record.names[i].Set(".");
            record.commands[i].Set(".");
        }
    }
}

bool LoadSetupFile(dos::Dos& dos, SetupRecords& records) {
    dos::File file;
    if (dos.Open("\\qm.ini", dos::OpenMode::kRead, static_cast<std::int32_t>(kRecordSize), file) !=
        dos::kOk) {
        return false;
    }
    // A file that cannot be renamed sits on a disk that cannot be written either.
    if (dos.Rename("\\qm.ini", "ini.qm") != dos::kOk) return false;
    dos.Rename("ini.qm", "\\qm.ini");
    for (SetupRecord& record : records) {
        std::uint8_t bytes[kRecordSize];
        std::int32_t done = 0;
        if (file.Read(bytes, 1, done) != dos::kOk || done != 1) break;
        DecodeSetupRecord(bytes, record);
    }
    file.Close();
    return true;
}

dos::Error SaveSetupFile(dos::Dos& dos, const SetupRecords& records, std::string_view path) {
    std::vector<std::uint8_t> bytes(kRecordSize * records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EncodeSetupRecord(records[i], bytes.data() + i * kRecordSize);
    }
    return dos::WriteWholeFile(dos, path, bytes);
}

void CreateFirstSetupFile(dos::Dos& dos) {
    std::uint8_t attr = 0;
    if (dos.GetAttributes("\\qm.ini", attr) != dos::kFileNotFound) return;
    SetupRecords records{};
    FillDots(records);
    records[0].sortOrder = 0;
    records[0].textColour = 15;
    records[0].backgroundColour = 4;
    SaveSetupFile(dos, records, "\\qm.ini");
}

}  // namespace qmsetup
