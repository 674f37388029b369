/*
 * Reads qm.ini from the current directory in a single read of at most kMenuRecords fixed-size
 * records, then decodes each record the read reached into menus, starting at index 0.
 */
#include "menushell/menu_file.h"

#include <span>
#include <vector>

namespace qm {

bool LoadMenuFile(dos::Dos& dos, std::array<MenuRecord, 11>& menus) {
    using voltary::kMenuRecords, voltary::kMenuRecordSize;
    dos::File file;
    if (dos.Open("qm.ini", dos::OpenMode::kRead, 1, file) != dos::kOk) return false;
    std::vector<std::uint8_t> bytes(kMenuRecordSize * kMenuRecords);
    std::int32_t done = 0;
    file.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()), done);
    file.Close();
    const std::span<const std::uint8_t> read(bytes.data(), static_cast<std::size_t>(done));
    for (int n = 0; n < kMenuRecords; ++n) {
        const std::size_t start = kMenuRecordSize * static_cast<std::size_t>(n);
        // A record is decoded when at least one of its bytes was read, so DecodeMenuRecord can get
        // a span shorter than a full record; records past the end keep their contents.
        if (read.size() <= start) break;
        DecodeMenuRecord(read.subspan(start), menus[n]);
    }
    return true;
}

}  // namespace qm
