/*
 * Exercises ExternalSort, which sorts fixed-size records through three callbacks. SortRun takes
 * the item size, an input routine that calls SortFeed once per record, an order, and an output
 * routine that calls SortTake until SortEnd. SortSizingFor is tested directly. The runs check that
 * records come back in key order as a permutation of what was fed, and that a work file in the
 * current DOS directory exists during output only when the records outgrow the pages. They also
 * check that every exit, successful or failed, returns all memory to the MemoryBudget and leaves
 * no work file. Failures are provoked by refused sizes, the record limit, a vanished or read-only
 * directory and a zero file-size limit.
 */
#include "common/external_sort.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace voltary {
namespace {

namespace fs = std::filesystem;
using Item = std::vector<std::uint8_t>;

// A temp directory mapped as drive C:, which is current.
class SortTest : public ::testing::Test {
  protected:
    // mkdtemp gives a fresh directory, which becomes the host root of drive index 2; SelectDisk
    // and ChangeDirectory make it current, so WorkFileExists looks for the work file in root_.
    SortTest() {
        std::string pattern = (fs::temp_directory_path() / "sorttest.XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        dos::DriveMap map;
        map.hostRoot[2] = root_.string();
        dos_ = std::make_unique<dos::Dos>(map);
        dos_->SelectDisk(2);
        dos_->ChangeDirectory("C:\\");
    }
    ~SortTest() override {
        // Restores write permission first, because ReadOnlyCurrentDirectory leaves root_ read-only
        // and remove_all would then fail.
        fs::permissions(root_, fs::perms::owner_all);
        fs::remove_all(root_);
    }

    bool WorkFileExists() const { return fs::exists(root_ / kSortWorkFile); }

    // Items whose first two bytes are a big-endian key from a small range (so keys repeat)
    // and whose next bytes hold the feeding position (so every item is distinct).
    static std::vector<Item> RandomItems(std::size_t count, std::size_t size, unsigned seed) {
        std::mt19937 random(seed);
        std::vector<Item> items(count, Item(size));
        for (std::size_t k = 0; k < count; ++k) {
            Item& item = items[k];
            for (auto& byte : item) byte = static_cast<std::uint8_t>(random());
            // Keys are drawn from count/4+1 values, so on average about four items share a key.
            const std::uint32_t key = random() % (count / 4 + 1);
            item[0] = static_cast<std::uint8_t>(key >> 8);
            item[1] = static_cast<std::uint8_t>(key);
            // Bytes 2 and 3 hold the low 16 bits of k, low byte first; items shorter than four
            // bytes get no position bytes.
            for (std::size_t b = 2; b < std::min<std::size_t>(size, 4); ++b)
                item[b] = static_cast<std::uint8_t>(k >> (8 * (b - 2)));
        }
        return items;
    }

    // Compares only the two key bytes, so items with equal keys are equivalent and may come out in
    // any order.
    static bool KeyLess(const std::uint8_t* a, const std::uint8_t* b) {
        return std::memcmp(a, b, 2) < 0;
    }

    struct Outcome {
        // Stays -1 until SortRun returns.
        std::int16_t code = -1;
        bool inputCalled = false;
        bool outputCalled = false;
        bool workFileDuringOutput = false;
        std::vector<Item> out;
    };

    // Feeds the items, takes records until SortEnd says so.
    Outcome Run(dos::MemoryBudget& memory, const std::vector<Item>& items, std::int16_t size,
                const ExternalSort::Order& less = KeyLess) {
        // The callbacks call back into this same sort object while SortRun is running.
        ExternalSort sort(*dos_, memory);
        Outcome o;
        o.code = sort.SortRun(
            size,
            [&] {
                o.inputCalled = true;
                for (const Item& item : items) sort.SortFeed(item.data());
            },
            less,
            [&] {
                o.outputCalled = true;
                // Checked when output starts; the work file exists at that point only if the run
                // spilled.
                o.workFileDuringOutput = WorkFileExists();
                while (!sort.SortEnd()) {
                    Item item(size);
                    sort.SortTake(item.data());
                    o.out.push_back(item);
                }
            });
        return o;
    }

    fs::path root_;
    std::unique_ptr<dos::Dos> dos_;
};

TEST(SortSizingTest, PagesFollowTheLargestBlock) {
    struct Case {
        std::uint32_t largest;
        std::int16_t item;
        SortSizing want;
    };
    // pageBytes is blocksPerPage times 128, and recordsPerPage is pageBytes divided by the item
    // size, rounded toward zero: 59392 / 90 = 659, 90624 / 90 = 1006, 896 / 30 = 29 and -384 / 90
    // = -4.
    const Case cases[] = {
        {300000, 90, {5, 464, 59392, 659}},     // 2,326 blocks / 5 = 465, lowered to 464
        {600000, 90, {10, 464, 59392, 659}},    // the default budget
        {1000000, 90, {11, 708, 90624, 1006}},  // capped at 11 slots, pages above 64 KB
        {5000, 30, {3, 7, 896, 29}},            // at least 3 pages; 20 blocks or fewer stay
        {2300, 90, {3, 0, 0, 0}},               // a page would hold no record
        {1000, 90, {3, -3, -384, -4}},          // less than the 2000 bytes kept free
    };
    for (const Case& c : cases) {
        const SortSizing got = SortSizingFor(c.largest, c.item);
        EXPECT_EQ(got.pageCount, c.want.pageCount) << c.largest;
        EXPECT_EQ(got.blocksPerPage, c.want.blocksPerPage) << c.largest;
        EXPECT_EQ(got.pageBytes, c.want.pageBytes) << c.largest;
        EXPECT_EQ(got.recordsPerPage, c.want.recordsPerPage) << c.largest;
    }
}

TEST_F(SortTest, RefusedRunsCallNoRoutine) {
    struct Case {
        std::uint32_t budget;
        std::int16_t item;
        std::int16_t code;
    };
    // Item sizes 0, 1 and -4, and budgets whose sizing gives no usable page, are refused before
    // any callback runs and before any memory is taken.
    for (const Case c : {Case{600000, 0, kSortBadItemSize}, Case{600000, 1, kSortBadItemSize},
                         Case{600000, -4, kSortBadItemSize}, Case{2300, 90, kSortNoMemory},
                         Case{1000, 90, kSortNoMemory}}) {
        dos::MemoryBudget memory(c.budget);
        bool called = false;
        ExternalSort sort(*dos_, memory);
        const std::int16_t code = sort.SortRun(
            c.item, [&] { called = true; },
            [&](const std::uint8_t*, const std::uint8_t*) { return called = true; },
            [&] { called = true; });
        EXPECT_EQ(code, c.code) << c.budget << " " << c.item;
        EXPECT_FALSE(called);
        EXPECT_EQ(memory.FreeBytes(), memory.Total());
    }
}

// Each run must hand back exactly the fed records, in key order, and leave no work file
// and no memory behind; a run that fits never creates the work file.
TEST_F(SortTest, SortsLikeStdSortInMemoryAndSpilled) {
    struct Case {
        const char* name;
        std::uint32_t budget;
        std::size_t count;
        std::int16_t item;
        bool spills;
    };
    // "fits exactly" is 5 pages of 659 records, from the 300000 sizing case, so one record more
    // must spill.
    const Case cases[] = {
        {"fits exactly", 300000, 5 * 659, 90, false},
        {"one record more", 300000, 5 * 659 + 1, 90, true},
        {"large pages", 8000000, 32767, 90, false},
        {"three small slots", 10000, 3000, 30, true},
        {"two-byte items", 10000, 5000, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dos::MemoryBudget memory(c.budget);
        const std::vector<Item> items = RandomItems(c.count, c.item, 7);
        const Outcome o = Run(memory, items, c.item);
        EXPECT_EQ(o.code, kSortOk);
        EXPECT_EQ(o.workFileDuringOutput, c.spills);
        EXPECT_FALSE(WorkFileExists());
        EXPECT_EQ(memory.FreeBytes(), memory.Total());

        ASSERT_EQ(o.out.size(), items.size());
        std::vector<Item> want = items;
        std::sort(want.begin(), want.end(),
                  [](const Item& a, const Item& b) { return KeyLess(a.data(), b.data()); });
        for (std::size_t k = 0; k < want.size(); ++k) {
            // Only the key bytes are compared position by position, because records with equal
            // keys may come out in any order.
            ASSERT_EQ(std::memcmp(o.out[k].data(), want[k].data(), 2), 0) << k;
        }
        // Comparing fully sorted copies shows the output is a permutation of the input, with no
        // record lost, duplicated or changed.
        std::vector<Item> got = o.out;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_TRUE(got == want);
    }
}

TEST_F(SortTest, OrderedAndEqualInputsSpilled) {
    const std::size_t count = 4000;
    std::vector<Item> ascending(count, Item(30)), descending(count, Item(30)),
        equal(count, Item(30, 0x41));
    for (std::size_t k = 0; k < count; ++k) {
        ascending[k][0] = descending[count - 1 - k][0] = static_cast<std::uint8_t>(k >> 8);
        ascending[k][1] = descending[count - 1 - k][1] = static_cast<std::uint8_t>(k);
        equal[k][5] = static_cast<std::uint8_t>(k);
    }
    for (const auto* items : {&ascending, &descending, &equal}) {
        // At 10000 bytes with 30-byte items the pages hold 3 × 85 records, well below 4000, so
        // each of the three inputs spills.
        dos::MemoryBudget memory(10000);
        const Outcome o = Run(memory, *items, 30);
        EXPECT_EQ(o.code, kSortOk);
        EXPECT_TRUE(o.workFileDuringOutput);
        ASSERT_EQ(o.out.size(), count);
        EXPECT_TRUE(std::is_sorted(o.out.begin(), o.out.end(), [](const Item& a, const Item& b) {
            return KeyLess(a.data(), b.data());
        }));
        std::vector<Item> got = o.out, want = *items;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_TRUE(got == want);
    }
}

TEST_F(SortTest, AllRecordsOfTheLargestSortSpilledWithTheDefaultBudget) {
    // The sizing case marks 600000 as the default budget, giving 10 pages of 659 records, so the
    // full record limit must spill.
    dos::MemoryBudget memory;
    const std::vector<Item> items = RandomItems(kSortMaxRecords, 90, 11);
    const Outcome o = Run(memory, items, 90);
    EXPECT_EQ(o.code, kSortOk);
    EXPECT_TRUE(o.workFileDuringOutput);
    EXPECT_FALSE(WorkFileExists());
    ASSERT_EQ(o.out.size(), items.size());
    EXPECT_TRUE(std::is_sorted(o.out.begin(), o.out.end(), [](const Item& a, const Item& b) {
        return KeyLess(a.data(), b.data());
    }));
    std::vector<Item> got = o.out, want = items;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_TRUE(got == want);
}

TEST_F(SortTest, NoRecordsAndOneRecord) {
    dos::MemoryBudget memory;
    // Output is still called with no records, and SortEnd is true at once.
    const Outcome none = Run(memory, {}, 90);
    EXPECT_EQ(none.code, kSortOk);
    EXPECT_TRUE(none.outputCalled);
    EXPECT_TRUE(none.out.empty());

    // Runs a second sort on the same budget that the first sort used.
    const std::vector<Item> one = RandomItems(1, 90, 3);
    const Outcome single = Run(memory, one, 90);
    EXPECT_EQ(single.code, kSortOk);
    ASSERT_EQ(single.out.size(), 1u);
    EXPECT_TRUE(single.out[0] == one[0]);
}

TEST_F(SortTest, TakingPastTheLastRecordLeavesTheBuffer) {
    dos::MemoryBudget memory;
    ExternalSort sort(*dos_, memory);
    const Item fed(10, 0x11);
    Item first(10, 0), second(10, 0x77);
    const std::int16_t code = sort.SortRun(
        10, [&] { sort.SortFeed(fed.data()); }, KeyLess,
        [&] {
            sort.SortTake(first.data());
            // A take after the last record leaves the buffer as it was, so second keeps its 0x77
            // bytes.
            sort.SortTake(second.data());
        });
    EXPECT_EQ(code, kSortOk);
    EXPECT_TRUE(first == fed);
    EXPECT_TRUE(second == Item(10, 0x77));
}

TEST_F(SortTest, TheRecordAfterTheLimitStopsTheSort) {
    // The large budget keeps memory from being the limit, so only the record count stops the run,
    // and it stops before output.
    dos::MemoryBudget memory(8000000);
    const Outcome o = Run(memory, RandomItems(kSortMaxRecords + 1, 10, 5), 10);
    EXPECT_EQ(o.code, kSortTooManyRecords);
    EXPECT_TRUE(o.inputCalled);
    EXPECT_FALSE(o.outputCalled);
    EXPECT_EQ(memory.FreeBytes(), memory.Total());
}

// Orders that are not strict weak orders must still end, inside the store, with every
// record handed back.
TEST_F(SortTest, BrokenOrdersEndWithEveryRecord) {
    std::mt19937 random(9);
    // Always true, always false, random and the non-strict <= all break the strict weak order
    // rule; the run must still finish and return every record, and the order is not checked.
    const ExternalSort::Order orders[] = {
        [](const std::uint8_t*, const std::uint8_t*) { return true; },
        [](const std::uint8_t*, const std::uint8_t*) { return false; },
        [&](const std::uint8_t*, const std::uint8_t*) { return (random() & 1) != 0; },
        [](const std::uint8_t* a, const std::uint8_t* b) { return a[0] <= b[0]; },
    };
    for (const auto& order : orders) {
        // The small budget spills and the large one keeps all 3000 records in memory.
        for (std::uint32_t budget : {10000u, 8000000u}) {
            dos::MemoryBudget memory(budget);
            const std::vector<Item> items = RandomItems(3000, 30, 1);
            const Outcome o = Run(memory, items, 30, order);
            EXPECT_EQ(o.code, kSortOk);
            std::vector<Item> got = o.out, want = items;
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            EXPECT_TRUE(got == want);
        }
    }
}

TEST_F(SortTest, WorkFileThatCannotBeCreated) {
    // The directory is made and entered through the DOS layer, then removed on the host side.
    ASSERT_EQ(dos_->MakeDirectory("C:\\GONE"), dos::kOk);
    ASSERT_EQ(dos_->ChangeDirectory("C:\\GONE"), dos::kOk);
    // Root may write anywhere; a current directory that vanished refuses everybody.
    fs::remove(root_ / "GONE");
    dos::MemoryBudget memory(10000);
    // 255 records fill the three 85-record pages at this budget, so no work file is needed; one
    // more forces its creation, which fails.
    const Outcome o = Run(memory, RandomItems(3 * 85, 30, 2), 30);
    EXPECT_EQ(o.code, kSortOk) << "the records fit: no work file is needed";

    const Outcome full = Run(memory, RandomItems(3 * 85 + 1, 30, 2), 30);
    EXPECT_EQ(full.code, kSortCannotCreate);
    EXPECT_FALSE(full.outputCalled);
    EXPECT_EQ(memory.FreeBytes(), memory.Total());
}

TEST_F(SortTest, ReadOnlyCurrentDirectory) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    // With read and search permission only, the work file cannot be created; the fixture's
    // destructor gives write permission back.
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
    dos::MemoryBudget memory(10000);
    // 1000 records exceed the 255 that fit in memory, so the sort must create a work file.
    const Outcome o = Run(memory, RandomItems(1000, 30, 2), 30);
    EXPECT_EQ(o.code, kSortCannotCreate);
    EXPECT_FALSE(o.outputCalled);
}

TEST_F(SortTest, FullDiskStopsTheSortAndRemovesTheWorkFile) {
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the file-size limit fails with an error instead of ending
    // the process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = saved;
    // A soft limit of zero makes every write that would grow a file fail.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    dos::MemoryBudget memory(10000);
    const Outcome o = Run(memory, RandomItems(1000, 30, 2), 30);
    // The limit and the handler are restored before any check, so the later tests and gtest's own
    // output are not affected.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(o.code, kSortWriteFailed);
    EXPECT_FALSE(o.outputCalled);
    // The failed sort must remove the work file it had started writing.
    EXPECT_FALSE(WorkFileExists());
    EXPECT_EQ(memory.FreeBytes(), memory.Total());
}

}  // namespace
}  // namespace voltary
