#include <gtest/gtest.h>

#include <fstream>

#include "common/summary_record.h"
#include "support/test_services.h"

namespace voltary {
namespace {

// A summary file whose size is not a multiple of 30 (cut short, or with bytes appended)
// holds as many records as fit whole; the tail never reads as a record.
TEST(SummaryFile, OddSizeReadsTheWholeRecordsOnly) {
    testing_support::TestServices services;
    std::array<std::uint8_t, kSummaryRecordSize * 2> bytes{};
    SummaryRecord first;
    first.label.assign("GAMES1     ");
    first.fileCount = 12;
    SummaryRecord second;
    second.label.assign("WORK       ");
    second.freeBytes = 1457664;
    EncodeSummaryRecord(first, std::span<std::uint8_t, kSummaryRecordSize>(bytes.data(), 30));
    EncodeSummaryRecord(second, std::span<std::uint8_t, kSummaryRecordSize>(bytes.data() + 30, 30));
    {
        std::ofstream out(services.root.path() / "VOLTARY.SUM", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        out.write("\x05GAMES", 6);  // a third record cut short
    }

    dos::File file;
    ASSERT_EQ(services.dos.Open("VOLTARY.SUM", dos::OpenMode::kRead, 30, file), dos::kOk);
    std::int32_t records = -1;
    ASSERT_EQ(file.Size(records), dos::kOk);
    EXPECT_EQ(records, 2);
    std::array<std::uint8_t, kSummaryRecordSize * 3> read{};
    std::int32_t done = -1;
    EXPECT_EQ(file.Read(read.data(), 3, done), dos::kOk);
    EXPECT_EQ(done, 2) << "the short tail is no record";
    const SummaryRecord back = DecodeSummaryRecord(
        std::span<const std::uint8_t, kSummaryRecordSize>(read.data() + 30, 30));
    EXPECT_EQ(back.label.view(), "WORK       ");
    EXPECT_EQ(back.freeBytes, 1457664);
    EXPECT_EQ(file.Read(read.data(), 1, done), dos::kOk);
    EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace voltary
