/*
 * Reads, writes and creates qm.ini, which holds the ten fixed-size menu records of the setup.
 * Loading decodes one record per read from the root file. Saving encodes every record into one
 * buffer and passes it to WriteWholeFile. The /NEW path fills the records with dots and saves them
 * to the root.
 */
#include "menusetup/setup_file.h"

#include <span>
#include <vector>

#include "platform/drives/whole_file.h"

namespace qmsetup {

void FillDots(SetupRecords& records) {
    for (MenuRecord& record : records) {
        record.title.assign(".");
        for (std::size_t i = 0; i < 10; ++i) {
            record.names[i].assign(".");
            record.commands[i].assign(".");
        }
    }
}

bool LoadSetupFile(dos::Dos& dos, SetupRecords& records) {
    dos::File file;
    if (dos.Open("\\qm.ini", dos::OpenMode::kRead, static_cast<std::int32_t>(kMenuRecordSize),
                 file) != dos::kOk) {
        return false;
    }
    // A file that cannot be renamed sits on a disk that cannot be written either.
    if (dos.Rename("\\qm.ini", "ini.qm") != dos::kOk) return false;
    // The file is renamed back under its old name, and the load goes on whatever this call
    // returns.
    dos.Rename("ini.qm", "\\qm.ini");
    for (MenuRecord& record : records) {
        std::array<std::uint8_t, kMenuRecordSize> bytes;
        std::int32_t done = 0;
        // Each Read asks for one record of kMenuRecordSize bytes, the record size given to Open.
        // The first failed or short read ends the loop.
        if (file.Read(bytes.data(), 1, done) != dos::kOk || done != 1) break;
        DecodeMenuRecord(bytes, record);
    }
    file.Close();
    return true;
}

dos::Error SaveSetupFile(dos::Dos& dos, const SetupRecords& records, std::string_view path) {
    std::vector<std::uint8_t> bytes(kMenuRecordSize * records.size());
    const std::span<std::uint8_t> all(bytes);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Record i fills the bytes from i * kMenuRecordSize up to where the next record starts.
        EncodeMenuRecord(records[i], all.subspan(i * kMenuRecordSize).first<kMenuRecordSize>());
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
