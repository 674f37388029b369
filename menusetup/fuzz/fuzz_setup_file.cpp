// libFuzzer target: records of any bytes decode to fields of at most 20 characters and
// encode back to the same bytes, as qmsetup writes back what it read.
#include <cstdlib>
#include <cstring>
#include <span>

#include "menusetup/setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qmsetup;
    for (std::size_t at = 0; at + kMenuRecordSize <= size; at += kMenuRecordSize) {
        MenuRecord record;
        DecodeMenuRecord(std::span<const std::uint8_t>(data + at, kMenuRecordSize), record);
        if (record.title.str().size() > 20) std::abort();
        for (const MenuText& text : record.names) {
            if (text.str().size() > 20) std::abort();
        }
        std::uint8_t again[kMenuRecordSize];
        EncodeMenuRecord(record, again);
        if (std::memcmp(again, data + at, kMenuRecordSize) != 0) std::abort();
    }
    return 0;
}
