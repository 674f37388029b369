// Times SortRun on 32,767 items of 90 bytes against std::sort of the same items, once with
// a budget that holds them all and once with the default budget, which spills pages.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/external_sort.h"
#include "common/lptext.h"

namespace {

namespace fs = std::filesystem;
using Item = std::array<std::uint8_t, 90>;
using Clock = std::chrono::steady_clock;
// Seven runs of each sort, so bench::Median takes the one at index 3 after sorting the seven
// times.
constexpr int kRepetitions = 7;

// A sorted report's item: an encoded catalog record and its record number. The order is
// the file name text, then the record number.
bool ItemLess(const std::uint8_t* a, const std::uint8_t* b) {
    // The name is at most 12 bytes after the length byte: the length in byte 0 is capped at 12, so
    // a length byte of 200 still compares only bytes 1 to 12. Items with equal names fall through
    // to the record number.
    const int byName = voltary::CompareText(
        std::string_view(reinterpret_cast<const char*>(a + 1), std::min<int>(a[0], 12)),
        std::string_view(reinterpret_cast<const char*>(b + 1), std::min<int>(b[0], 12)));
    if (byName != 0) return byName < 0;
    // The record number is little-endian in bytes 88 and 89: bytes 0x34 and 0x12 give 0x1234,
    // 4660. Since << binds tighter than |, no brackets are needed.
    return (a[88] | a[89] << 8) < (b[88] | b[89] << 8);
}

// Fixed seed 42, so every run and both sorts see the same kSortMaxRecords items.
std::vector<Item> RandomItems() {
    std::mt19937 random(42);
    std::vector<Item> items(voltary::kSortMaxRecords);
    for (std::size_t k = 0; k < items.size(); ++k) {
        Item& item = items[k];
        // Every byte is random first, then the key bytes are overwritten: length 12, twelve
        // capital letters with a dot at byte 9 (eight letters, dot, three), and k in bytes 88 and
        // 89, low byte first, so no two items tie under ItemLess while k stays below 65,536.
        for (auto& byte : item) byte = static_cast<std::uint8_t>(random());
        item[0] = 12;
        for (int c = 1; c <= 12; ++c) item[c] = static_cast<std::uint8_t>('A' + random() % 26);
        item[9] = '.';
        item[88] = static_cast<std::uint8_t>(k);
        item[89] = static_cast<std::uint8_t>(k >> 8);
    }
    return items;
}

// Copy in, sort, hand each item out: the same work SortRun does when nothing spills.
double TimeStdSort(const std::vector<Item>& items, std::vector<Item>& out) {
    const auto start = Clock::now();
    // The copy is inside the timed span, as the feeding is in TimeSortRun.
    std::vector<Item> work = items;
    std::sort(work.begin(), work.end(),
              [](const Item& a, const Item& b) { return ItemLess(a.data(), b.data()); });
    // out must already hold work.size() items; Compare sizes it to items.size().
    for (std::size_t k = 0; k < work.size(); ++k) out[k] = work[k];
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double TimeSortRun(dos::Dos& dos, std::uint32_t budget, const std::vector<Item>& items,
                   std::vector<Item>& out, bool& ok) {
    // A new budget and sorter each call, built before the clock starts, so each repetition begins
    // from a new MemoryBudget of `budget` bytes and setup is not timed.
    dos::MemoryBudget memory(budget);
    voltary::ExternalSort sort(dos, memory);
    const auto start = Clock::now();
    // SortRun gets the item size, a lambda that feeds every item, the comparator, and a lambda
    // that takes items into out in order until SortEnd reports the end; its return code is checked
    // against kSortOk.
    const std::int16_t code = sort.SortRun(
        90,
        [&] {
            for (const Item& item : items) sort.SortFeed(item.data());
        },
        ItemLess,
        [&] {
            for (std::size_t k = 0; !sort.SortEnd(); ++k) sort.SortTake(out[k].data());
        });
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // ok only ever goes from true to false, so one failed repetition marks the whole row wrong.
    ok = ok && code == voltary::kSortOk;
    return ms;
}

void Compare(dos::Dos& dos, const char* name, std::uint32_t budget, const std::vector<Item>& items,
             const char* target) {
    // Each repetition overwrites want and got, so the check after the loop compares the outputs of
    // the last repetition only.
    std::vector<Item> want(items.size()), got(items.size());
    std::vector<double> baseline, ours;
    bool ok = true;
    // The two sorts alternate within each repetition, so both meet the same load on the machine.
    for (int r = 0; r < kRepetitions; ++r) {
        baseline.push_back(TimeStdSort(items, want));
        ours.push_back(TimeSortRun(dos, budget, items, got, ok));
    }
    const double base = bench::Median(baseline), mine = bench::Median(ours);
    // The ratio is SortRun's median over std::sort's median: 30 ms against 10 ms prints 3.00.
    std::printf("%-9s budget %8u: SortRun %8.2f ms, std::sort %6.2f ms, ratio %5.2f%s%s\n", name,
                budget, mine, base, mine / base, target,
                ok && got == want ? "" : "  (WRONG RESULT)");
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "benchsort.XXXXXX").string();
    // mkdtemp replaces the six X's in pattern in place with the created directory's name;
    // pattern.data() is writable since C++17.
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    dos::DriveMap map;
    map.hostRoot[2] = pattern;
    dos::Dos dos(map);
    dos.SelectDisk(2);
    dos.ChangeDirectory("C:\\");

    const std::vector<Item> items = RandomItems();
    std::printf("32,767 items of 90 bytes, median of %d runs\n", kRepetitions);
    // At 32,767 items of 90 bytes the items take 2,949,030 bytes, well under 8,000,000.
    Compare(dos, "in memory", 8000000, items, "  (target: within 3x)");
    // An empty target string prints nothing after the ratio.
    Compare(dos, "spilled", dos::MemoryBudget::kDefaultBytes, items, "");
    fs::remove_all(pattern);
    return 0;
}
