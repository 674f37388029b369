/*
 * Exercises catalog access in fixed 88-byte records moved through buffers sized from a memory
 * budget. CatalogBufferRecords computes the size, and CatalogBuffersGet and CatalogBuffersFree
 * take and return the buffers; the buffers are got before a file is opened and freed after.
 * Reading goes either through CatalogReadNext, which decodes into current, or through
 * CatalogReadBytes, which points into readBuffer; both share one position. CatalogRecordAt reads
 * blocks at a given record, and CatalogAppend and CatalogFlush write the new file in blocks,
 * setting updateFailed and calling onUpdateFailed on short writes. The fixture maps a temporary
 * directory as drive C and pins free memory so the buffer sizes come out exact.
 */
#include "common/catalog_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace voltary {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Each case expects (free − reserve) div 88 records, halved when a write buffer shares the memory,
// capped at 700 and never under 1. For example, (100000 − 512) div 88 = 1130 is capped to 700, and
// with a write buffer 1130 div 2 gives 565. Five whole records shared by two buffers give 2.
TEST(CatalogBufferRecordsTest, SizedFromFreeMemoryLessTheReserve) {
    struct Case {
        std::uint32_t freeBytes;
        bool withWrite;
        std::uint32_t reserve;
        std::int32_t want;
    };
    const Case cases[] = {
        {0, false, kCatalogReserve, 1},                    // less than nothing left
        {kCatalogReserve + 87, true, kCatalogReserve, 1},  // under one record
        {kCatalogReserve + 5 * 88 + 87, false, kCatalogReserve, 5},
        {kCatalogReserve + 5 * 88 + 87, true, kCatalogReserve, 2},  // two buffers share it
        {100000, false, kCatalogReserve, 700},                      // (100000 - 512) div 88 = 1130
        {100000, true, kCatalogReserve, 565},
        {600000, true, kCatalogReserve, 700},
        {60000, false, kSortedReportReserve, 495},  // (60000 - 16384) div 88
        {60000, true, kSortedReportReserve, 247},
        {kSortedReportReserve, false, kSortedReportReserve, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CatalogBufferRecords(c.freeBytes, c.withWrite, c.reserve), c.want)
            << c.freeBytes << " " << c.withWrite << " " << c.reserve;
    }
}

// A temp directory mapped as drive C: holding the catalog TEST.DTA and its TEST.NEW.
class CatalogFileTest : public ::testing::Test {
  protected:
    // mkdtemp creates a fresh directory, and hostRoot index 2 maps it as drive C. The two
    // callbacks only count, so tests can check how often a failure was reported or the free-memory
    // display redrawn.
    CatalogFileTest() {
        std::string pattern = (fs::temp_directory_path() / "catfile.XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        dos::DriveMap map;
        map.hostRoot[2] = root_.string();
        dos_ = std::make_unique<dos::Dos>(map);
        access_ = std::make_unique<CatalogAccess>(*dos_, memory_);
        access_->catalogPath = "C:\\TEST.DTA";
        access_->newPath = "C:\\TEST.NEW";
        access_->onUpdateFailed = [this] { ++failures_; };
        access_->onFreeMemoryChanged = [this] { ++memoryRedraws_; };
    }
    ~CatalogFileTest() override { fs::remove_all(root_); }

    // Distinct records; the first is built byte by byte so the layout is checked too.
    static Bytes RecordBytes(int k) {
        // The layout is built from length-prefixed strings at offsets 0, 13, 27, 39 and 57. Bytes
        // 48–51 hold the little-endian size (k = 6 gives 0x1206), bytes 52–55 the date and time
        // (0x7F000040), and byte 56 the attribute.
        Bytes b(kCatalogRecordSize, 0);
        auto text = [&](std::size_t at, std::string_view s) {
            b[at] = static_cast<std::uint8_t>(s.size());
            std::memcpy(&b[at + 1], s.data(), s.size());
        };
        text(0, "README  .TXT");
        text(13, "\\DOS         ");
        // Adding 1000000 and dropping the first digit zero-pads k to six digits, so k = 6 gives
        // "DISK000006 ".
        text(27, "DISK" + std::to_string(1000000 + k).substr(1) + " ");
        text(39, "........");
        b[48] = static_cast<std::uint8_t>(k);
        b[49] = 0x12;
        b[52] = 0x40;
        b[55] = 0x7F;
        b[56] = 0x20;
        // Only odd records carry a comment, so neighbouring records differ beyond their numbers.
        text(57, k % 2 ? "odd one" : "");
        return b;
    }
    static Bytes Records(int count) {
        Bytes all;
        for (int k = 0; k < count; ++k) {
            const Bytes b = RecordBytes(k);
            all.insert(all.end(), b.begin(), b.end());
        }
        return all;
    }
    static CatalogRecord Decoded(int k) {
        const Bytes b = RecordBytes(k);
        return DecodeCatalogRecord(std::span<const std::uint8_t, 88>(b.data(), 88));
    }
    // Both records are compared through their encoded bytes, so a difference in any field shows.
    static bool Same(const CatalogRecord& a, const CatalogRecord& b) {
        CatalogRecordBytes x{}, y{};
        EncodeCatalogRecord(a, x);
        EncodeCatalogRecord(b, y);
        return x == y;
    }

    void WriteCatalog(const Bytes& bytes) {
        std::ofstream(root_ / "TEST.DTA", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadNew() const {
        std::ifstream in(root_ / "TEST.NEW", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::uintmax_t NewSize() const { return fs::file_size(root_ / "TEST.NEW"); }

    // Leaves free just what gives buffers of exactly n records.
    void UseBuffersOf(std::int32_t n, bool withWrite) {
        ballast_.Release();
        const std::uint32_t wanted = kCatalogReserve + (withWrite ? 2 : 1) * n * 88;
        ballast_ = memory_.Allocate(memory_.FreeBytes() - wanted);
        ASSERT_TRUE(CatalogBuffersGet(*access_, withWrite, kCatalogReserve));
        ASSERT_EQ(access_->bufferRecords, n);
    }

    fs::path root_;
    std::unique_ptr<dos::Dos> dos_;
    dos::MemoryBudget memory_;
    dos::MemoryBlock ballast_;
    std::unique_ptr<CatalogAccess> access_;
    int failures_ = 0;
    int memoryRedraws_ = 0;
};

// Two buffers of 700 records take 2 × 700 × 88 bytes, and freeing them returns exactly that
// amount. Each get and each free redraws the memory display once.
TEST_F(CatalogFileTest, BuffersComeFromTheBudgetAndGoBack) {
    const std::uint32_t before = memory_.FreeBytes();
    ASSERT_TRUE(CatalogBuffersGet(*access_, true, kCatalogReserve));
    EXPECT_EQ(access_->bufferRecords, 700);
    EXPECT_EQ(memory_.FreeBytes(), before - 2 * 700 * 88);
    EXPECT_EQ(memoryRedraws_, 1);
    CatalogBuffersFree(*access_, true);
    EXPECT_EQ(memory_.FreeBytes(), before);
    EXPECT_EQ(memoryRedraws_, 2);

    // A budget of 50 bytes cannot hold the reserve, so the get fails and takes nothing from it.
    dos::MemoryBudget tiny(50);
    CatalogAccess starved(*dos_, tiny);
    EXPECT_FALSE(CatalogBuffersGet(starved, false, kCatalogReserve));
    EXPECT_EQ(tiny.FreeBytes(), 50u);
}

// Seven records read through buffers of three fill blocks of 3, 3 and 1, which readHeld shows for
// each read.
TEST_F(CatalogFileTest, ReadPassRefillsEveryNRecords) {
    WriteCatalog(Records(7));
    UseBuffersOf(3, false);
    ASSERT_EQ(CatalogOpenInput(*access_), dos::kOk);
    for (int k = 0; k < 7; ++k) {
        ASSERT_TRUE(CatalogReadNext(*access_)) << k;
        EXPECT_TRUE(Same(access_->current, Decoded(k))) << k;
        EXPECT_EQ(access_->readHeld, k < 6 ? 3 : 1) << k;
    }
    // The last record's decoded fields are checked against the bytes set in RecordBytes.
    EXPECT_EQ(access_->current.fileName.view(), "README  .TXT");
    EXPECT_EQ(access_->current.volumeId.view(), "DISK000006 ");
    EXPECT_EQ(access_->current.fileSize, 0x1206);
    EXPECT_EQ(access_->current.dateTime, 0x7F000040u);
    EXPECT_EQ(access_->current.attr, 0x20);
    access_->input.Close();
}

// Reading past what the file holds keeps the last record; a partial tail is no record.
TEST_F(CatalogFileTest, ShortAndRaggedFilesLeaveTheCurrentRecord) {
    struct Case {
        int records;
        int extraBytes;
    };
    // The cases are: empty; two whole records; two records with 40 extra bytes; 87 bytes, which is
    // less than one record; and four records with one extra byte.
    for (const Case c : {Case{0, 0}, Case{2, 0}, Case{2, 40}, Case{0, 87}, Case{4, 1}}) {
        Bytes bytes = Records(c.records);
        bytes.resize(bytes.size() + c.extraBytes, 0xEE);
        WriteCatalog(bytes);
        UseBuffersOf(3, false);
        // Resetting current lets the cases with no records expect a default record after every
        // failed read.
        access_->current = CatalogRecord();
        ASSERT_EQ(CatalogOpenInput(*access_), dos::kOk);
        for (int k = 0; k < c.records + 3; ++k) {
            EXPECT_EQ(CatalogReadNext(*access_), k < c.records) << k;
            const CatalogRecord want =
                c.records == 0 ? CatalogRecord() : Decoded(std::min(k, c.records - 1));
            EXPECT_TRUE(Same(access_->current, want)) << c.records << "+" << c.extraBytes;
        }
        access_->input.Close();
        CatalogBuffersFree(*access_, false);
    }
}

// The records handed out where they lie in the buffer: the file's bytes in order, the two
// ways of reading sharing the position, nothing past the end, the current record untouched.
TEST_F(CatalogFileTest, RecordsInPlaceFollowTheFileInBlocks) {
    struct Case {
        int records;
        int extraBytes;
    };
    // The case with four records and 87 extra bytes shows that a partial tail yields no pointer.
    for (const Case c : {Case{7, 0}, Case{0, 0}, Case{3, 0}, Case{4, 87}}) {
        Bytes bytes = Records(c.records);
        bytes.resize(bytes.size() + c.extraBytes, 0xEE);
        WriteCatalog(bytes);
        UseBuffersOf(3, false);
        access_->current = Decoded(99);
        ASSERT_EQ(CatalogOpenInput(*access_), dos::kOk);
        for (int k = 0; k < c.records + 2; ++k) {
            SCOPED_TRACE(std::to_string(c.records) + " records, record " + std::to_string(k));
            // A CatalogReadNext in the middle takes record 4 from the same position. It then
            // restores current, so the check after the loop still expects record 99.
            if (k == 4 && k < c.records) {  // one in the middle read the other way
                ASSERT_TRUE(CatalogReadNext(*access_));
                EXPECT_TRUE(Same(access_->current, Decoded(k)));
                access_->current = Decoded(99);
                continue;
            }
            const std::uint8_t* held = CatalogReadBytes(*access_);
            if (k >= c.records) {
                EXPECT_EQ(held, nullptr);
                continue;
            }
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(Bytes(held, held + 88), RecordBytes(k));
            // The pointer sits in the read buffer at slot k mod 3, so record 5 is at offset 2 ×
            // 88.
            EXPECT_EQ(held, access_->readBuffer.data() + k % 3 * 88);
        }
        EXPECT_TRUE(Same(access_->current, Decoded(99)));
        access_->input.Close();
        CatalogBuffersFree(*access_, false);
    }
}

// A pass that rewrites records while it walks: blocks of n records read at their place,
// unaffected by the writes in between, cut at the limit; nothing past the end.
TEST_F(CatalogFileTest, RecordsAtTheirPlaceInBlocksBesideWrites) {
    WriteCatalog(Records(8));
    UseBuffersOf(3, false);
    dos::File file;
    ASSERT_EQ(dos_->Open("C:\\TEST.DTA", dos::OpenMode::kReadWrite, 88, file), dos::kOk);
    const Bytes changed = RecordBytes(99);
    for (int n = 0; n < 7; ++n) {
        dos::Error error = dos::kOk;
        const std::uint8_t* held = CatalogRecordAt(*access_, file, n, 7, error);
        EXPECT_EQ(error, dos::kOk);
        ASSERT_NE(held, nullptr) << n;
        EXPECT_EQ(Bytes(held, held + 88), RecordBytes(n)) << n;
        // The blocks start at 0, 3 and 6, the last one cut at the limit.
        EXPECT_EQ(access_->heldFirst, n / 3 * 3) << n;
        // heldFirst gives the block's first record and heldAt its count. The limit of 7 cuts the
        // block at 6 to a single record.
        EXPECT_EQ(access_->heldAt, n < 6 ? 3 : 1) << n;
        // Writing the record back moves the file's position, not the reading.
        std::int32_t done = 0;
        // Each record is overwritten just after it is read. The next call still returns the next
        // original record, because reading does not follow the file's position.
        ASSERT_EQ(file.Seek(n), dos::kOk);
        ASSERT_EQ(file.Write(changed.data(), 1, done), dos::kOk);
    }
    dos::Error error = dos::kOk;
    // A record beyond the file gives a null pointer, not an error.
    EXPECT_EQ(CatalogRecordAt(*access_, file, 8, 20, error), nullptr);  // past the end
    EXPECT_EQ(error, dos::kOk);
    file.Close();
    std::ifstream in(root_ / "TEST.DTA", std::ios::binary);
    const Bytes after{std::istreambuf_iterator<char>(in), {}};
    // Records 0–6 were overwritten and record 7, beyond the limit, was never touched.
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(Bytes(after.begin() + n * 88, after.begin() + (n + 1) * 88),
                  n < 7 ? changed : RecordBytes(n))
            << n;
    }
    CatalogBuffersFree(*access_, false);
}

TEST_F(CatalogFileTest, MissingCatalogIsReported) {
    EXPECT_EQ(CatalogOpenInput(*access_), dos::kFileNotFound);
}

// A full buffer is written only when a fourth record arrives, so the size reaches 264 bytes at the
// fourth append. The flush writes the single record still held.
TEST_F(CatalogFileTest, WritePassFlushesInBlocksOfExactlyN) {
    UseBuffersOf(3, true);
    ASSERT_EQ(CatalogOpenOutput(*access_), dos::kOk);
    const std::uintmax_t sizes[] = {0, 0, 0, 3 * 88, 3 * 88, 3 * 88, 6 * 88};
    for (int k = 0; k < 7; ++k) {
        CatalogAppend(*access_, Decoded(k));
        EXPECT_EQ(NewSize(), sizes[k]) << k;
    }
    CatalogFlush(*access_);
    access_->output.Close();
    EXPECT_TRUE(ReadNew() == Records(7));
    EXPECT_FALSE(access_->updateFailed);
    EXPECT_EQ(failures_, 0);
}

// A flush with nothing held still leaves the new file in place, at zero bytes.
TEST_F(CatalogFileTest, EmptyPassWritesAnEmptyFile) {
    UseBuffersOf(3, true);
    ASSERT_EQ(CatalogOpenOutput(*access_), dos::kOk);
    CatalogFlush(*access_);
    access_->output.Close();
    EXPECT_EQ(NewSize(), 0u);
    EXPECT_FALSE(access_->updateFailed);
}

// A full disk: the flag and the message, the buffer emptied, later appends start afresh.
TEST_F(CatalogFileTest, ShortWriteMarksTheUpdateFailed) {
    UseBuffersOf(3, true);
    ASSERT_EQ(CatalogOpenOutput(*access_), dos::kOk);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = 3 * 88 + 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    for (int k = 0; k < 7; ++k) CatalogAppend(*access_, Decoded(k));
    // Captured before the flush: the failure is already flagged, and the buffer holds only the
    // seventh record.
    const bool failedAfterSecondBlock = access_->updateFailed;
    const int heldAfterwards = access_->writeHeld;
    CatalogFlush(*access_);
    // The limit and the signal handler are restored before any later file work in the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    access_->output.Close();

    EXPECT_TRUE(failedAfterSecondBlock);
    EXPECT_EQ(heldAfterwards, 1);
    EXPECT_TRUE(access_->updateFailed);
    // The second block and the final flush each report once, and the buffer is left empty.
    EXPECT_EQ(failures_, 2);  // the second block and the last one
    EXPECT_EQ(access_->writeHeld, 0);
    const Bytes written = ReadNew();
    ASSERT_GE(written.size(), 3u * 88);
    EXPECT_TRUE(Bytes(written.begin(), written.begin() + 3 * 88) == Records(3));

    // A new update starts with the flag clear.
    ASSERT_EQ(CatalogOpenOutput(*access_), dos::kOk);
    EXPECT_FALSE(access_->updateFailed);
    access_->output.Close();
}

}  // namespace
}  // namespace voltary
