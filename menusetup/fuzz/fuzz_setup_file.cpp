// libFuzzer target: records of any bytes decode to fields of at most 20 characters and
// encode back to the same bytes, as qmsetup writes back what it read.
#include <cstdlib>
#include <cstring>

#include "menusetup/setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qmsetup;
    for (std::size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
        SetupRecord record;
        DecodeSetupRecord(data + at, record);
        if (record.title.Text().size() > 20) std::abort();
        for (const SetupText& text : record.names) {
            if (text.Text().size() > 20) std::abort();
        }
        std::uint8_t again[kRecordSize];
        EncodeSetupRecord(record, again);
        if (std::memcmp(again, data + at, kRecordSize) != 0) std::abort();
    }
    return 0;
}
