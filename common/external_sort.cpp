/*
 * Sorts fixed-size records in a store of memory pages, spilling whole pages to a block-addressed
 * work file once more pages are fed than slots exist. SortRun sizes the pages from the largest
 * free memory block and allocates the slots. It then calls the input routine, which hands records
 * to SortFeed, quicksorts them in place by record number, and calls the output routine, which
 * draws them back through SortTake. Sorting and taking reach records through Resident, which maps
 * a record number to a page and pulls that page into a slot on demand. Release ends every run.
 */
#include "common/external_sort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace voltary {

namespace {

// The page count grows by one for each step of this many free bytes, and kKeptFree bytes of the
// largest block are left unallocated.
constexpr double kPageLimit = 65534.0;
constexpr double kKeptFree = 2000.0;
// Pushing the larger part and looping on the smaller keeps the pending ranges near log2 of the
// record count, about 15 for 32767 records.
constexpr int kStackRanges = 20;

// Swaps two items word by word in place: a swap through the swap buffer with copies of a
// size known only at run time costs three library calls, and a sort makes many swaps.
void SwapItems(std::uint8_t* a, std::uint8_t* b, std::size_t n) {
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        std::memcpy(a + k, &y, 8);
        std::memcpy(b + k, &x, 8);
    }
    for (; k < n; ++k) std::swap(a[k], b[k]);
}

}  // namespace

// Example: a 200000-byte block and 88-byte items leave 197824 free bytes, giving trunc(3.02 + 1) =
// 4 pages. The 1545 blocks of 128 bytes give 386 per page, rounded down to 384, so 49152 bytes and
// 558 records a page. A block smaller than the kept margin makes free negative, so recordsPerPage
// falls to zero or below and SortRun reports no memory.
SortSizing SortSizingFor(std::uint32_t largestBlock, std::int16_t itemSize) {
    SortSizing sizing;
    const double free = static_cast<double>(largestBlock) - 2.0 * itemSize - kKeptFree;
    const auto pages = static_cast<std::int64_t>(std::trunc(free / kPageLimit + 1.0));
    sizing.pageCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(pages, 3, kSortSlots));
    std::int64_t blocks =
        static_cast<std::int64_t>(std::trunc(free / kSortBlockBytes)) / sizing.pageCount;
    if (blocks > 20) blocks = blocks / 4 * 4;
    sizing.blocksPerPage = static_cast<std::int32_t>(blocks);
    sizing.pageBytes = static_cast<std::int32_t>(blocks * kSortBlockBytes);
    sizing.recordsPerPage = itemSize > 0 ? sizing.pageBytes / itemSize : 0;
    return sizing;
}

std::int16_t ExternalSort::SortRun(std::int16_t itemSize, const Routine& input, const Order& less,
                                   const Routine& output) {
    // A captureless lambda converts to the plain function pointer. The context is the address of
    // less, which outlives the sort because SortRun returns only after the output routine.
    const OrderFunction call = [](const void* order, const std::uint8_t* a, const std::uint8_t* b) {
        return (*static_cast<const Order*>(order))(a, b);
    };
    return SortRun(itemSize, input, call, &less, output);
}

std::int16_t ExternalSort::SortRun(std::int16_t itemSize, const Routine& input, OrderFunction less,
                                   const void* context, const Routine& output) {
    if (itemSize < 2) return kSortBadItemSize;
    sizing_ = SortSizingFor(memory_.LargestBlock(), itemSize);
    if (sizing_.recordsPerPage <= 0) return kSortNoMemory;
    // Exact for every record number below 2^15 and any page size that fits in 31 bits.
    pageReciprocal_ = ((std::uint64_t{1} << kReciprocalShift) + sizing_.recordsPerPage - 1) /
                      static_cast<std::uint64_t>(sizing_.recordsPerPage);

    itemSize_ = itemSize;
    // The swap buffer is taken as the layout above counts it, though swaps go in place.
    swap_ = memory_.Allocate(itemSize_);
    pivot_ = memory_.Allocate(itemSize_);
    bool allocated = swap_ && pivot_;
    // Slot s starts out holding page s. A failed allocation stops the loop, and Release frees
    // whatever was taken.
    for (std::int32_t s = 0; s < sizing_.pageCount && allocated; ++s) {
        slots_[s].buffer = memory_.Allocate(sizing_.pageBytes);
        slots_[s].page = s;
        slots_[s].dirty = false;
        allocated = static_cast<bool>(slots_[s].buffer);
    }
    if (!allocated) {
        Release();
        return kSortNoMemory;
    }

    count_ = inputPage_ = inputPosition_ = taken_ = 0;
    error_ = kSortOk;
    workCreated_ = false;
    less_ = less;
    lessContext_ = context;
    running_ = true;
    // Clean up even when a routine unwinds with a run-time error.
    struct Cleanup {
        ExternalSort& sort;
        ~Cleanup() { sort.Release(); }
    } cleanup{*this};

    input();
    if (error_ == kSortOk) {
        // Fed records may sit only in memory, so every slot is marked dirty, and Fetch writes its
        // page to the work file before it reuses the slot.
        for (std::int32_t s = 0; s < sizing_.pageCount; ++s) slots_[s].dirty = true;
        Quicksort();
        taken_ = 0;
        if (error_ == kSortOk) output();
    }
    return error_;
}

// Frees all slots of the array, not only the pageCount in use, and then the pivot and swap blocks,
// in the reverse order of their allocation.
void ExternalSort::Release() {
    if (workCreated_) {
        work_.Close();
        dos_.Delete(kSortWorkFile);
        workCreated_ = false;
    }
    for (std::int32_t s = kSortSlots - 1; s >= 0; --s) slots_[s].buffer.Release();
    pivot_.Release();
    swap_.Release();
    running_ = false;
    less_ = nullptr;
    lessContext_ = nullptr;
}

inline std::int32_t ExternalSort::SlotOf(std::int32_t page) const {
    const std::int32_t pageCount = sizing_.pageCount;
    // A store that fits keeps page s in slot s for the whole run.
    if (page < pageCount && slots_[page].page == page) return page;
    for (std::int32_t s = 0; s < pageCount; ++s) {
        if (slots_[s].page == page) return s;
    }
    return -1;
}

inline std::int32_t ExternalSort::PageOf(std::int32_t record) const {
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(record) * pageReciprocal_) >>
                                     kReciprocalShift);
}

inline std::uint8_t* ExternalSort::Resident(std::int32_t record, std::int32_t protectA,
                                            std::int32_t protectB, std::int32_t* slot) {
    const std::int32_t page = PageOf(record);
    // Example with 558 records a page: record 1200 lies on page 2, at offset (1200 - 1116) ×
    // itemSize.
    const std::size_t offset =
        static_cast<std::size_t>(record - page * sizing_.recordsPerPage) * itemSize_;
    std::int32_t held = SlotOf(page);
    // The returned pointer stays valid only until a later Fetch reuses this slot, which is why
    // callers protect the records they still hold.
    if (held < 0) held = Fetch(page, PageOf(protectA), PageOf(protectB));
    if (slot != nullptr) *slot = held;
    return slots_[held].buffer.data() + offset;
}

std::int32_t ExternalSort::Fetch(std::int32_t page, std::int32_t keepA, std::int32_t keepB) {
    // Slots hold distinct pages and at most two are kept, so one of the first three is
    // free to go.
    std::int32_t victim = 0;
    while (victim < 2 && (slots_[victim].page == keepA || slots_[victim].page == keepB)) {
        ++victim;
    }
    Slot& slot = slots_[victim];
    if (slot.dirty) WritePage(slot);
    ReadPage(slot, page);
    return victim;
}

void ExternalSort::SortFeed(const void* record) {
    if (!running_ || error_ != kSortOk) return;
    if (count_ >= kSortMaxRecords) {
        error_ = kSortTooManyRecords;
        return;
    }
    const std::int32_t pageCount = sizing_.pageCount;
    // Trace with 3 slots: pages 0 to 2 fill slots 0 to 2. The first record of page 3 creates the
    // work file and writes slots 0 and 1, then writes slot 2 as page 2 and relabels it page 3.
    // Each later page writes the last slot out and relabels it again.
    if (inputPosition_ == 0 && inputPage_ >= pageCount) {
        // The last slot becomes a rolling input buffer once the store has no room left.
        Slot& last = slots_[pageCount - 1];
        if (inputPage_ == pageCount) {
            if (dos_.Create(kSortWorkFile, kSortBlockBytes, work_) != dos::kOk) {
                error_ = kSortCannotCreate;
            } else {
                workCreated_ = true;
            }
            for (std::int32_t s = 0; s < pageCount - 1; ++s) WritePage(slots_[s]);
        }
        WritePage(last);
        ++last.page;
        // After a failed creation the record is not stored, and every later feed returns at once.
        if (error_ != kSortOk) return;
    }
    Slot& slot = slots_[std::min(inputPage_, pageCount - 1)];
    std::memcpy(slot.buffer.data() + static_cast<std::size_t>(inputPosition_) * itemSize_, record,
                itemSize_);
    ++count_;
    if (++inputPosition_ == sizing_.recordsPerPage) {
        inputPosition_ = 0;
        ++inputPage_;
    }
}

void ExternalSort::SortTake(void* buffer) {
    if (!running_ || error_ != kSortOk || taken_ >= count_) return;
    const std::uint8_t* record = Resident(taken_, count_ - 1, count_ - 1);
    if (error_ != kSortOk) return;
    std::memcpy(buffer, record, itemSize_);
    ++taken_;
}

std::int32_t ExternalSort::MovePage(Slot& slot, std::int32_t page, bool write) {
    // Page p starts at block p × blocksPerPage of the work file. A block number beyond a signed
    // 32-bit value, a failed seek or a failed transfer yields 0 blocks, which the callers turn
    // into a write or read error.
    const std::int64_t block = static_cast<std::int64_t>(page) * sizing_.blocksPerPage;
    std::int32_t done = 0;
    if (block > std::numeric_limits<std::int32_t>::max() ||
        work_.Seek(static_cast<std::int32_t>(block)) != dos::kOk) {
        return 0;
    }
    const dos::Error error = write ? work_.Write(slot.buffer.data(), sizing_.blocksPerPage, done)
                                   : work_.Read(slot.buffer.data(), sizing_.blocksPerPage, done);
    return error == dos::kOk ? done : 0;
}

void ExternalSort::WritePage(Slot& slot) {
    if (error_ != kSortOk) return;
    if (MovePage(slot, slot.page, true) <= 0) error_ = kSortWriteFailed;
    slot.dirty = false;
}

void ExternalSort::ReadPage(Slot& slot, std::int32_t page) {
    if (error_ != kSortOk) return;
    if (MovePage(slot, page, false) <= 0) error_ = kSortReadFailed;
    // The slot takes the new page number even when the read fails, and the error then ends the
    // quicksort at its next check.
    slot.page = page;
    slot.dirty = false;
}

void ExternalSort::Quicksort() {
    struct Range {
        std::int32_t low, high;
    };
    std::array<Range, kStackRanges> stack;
    int top = 0;
    if (count_ > 0) stack[top++] = {0, count_ - 1};
    const OrderFunction lessFunction = less_;
    const void* const context = lessContext_;
    const auto less = [lessFunction, context](const std::uint8_t* a, const std::uint8_t* b) {
        return lessFunction(context, a, b);
    };
    const std::int32_t perPage = sizing_.recordsPerPage;
    const std::size_t item = static_cast<std::size_t>(itemSize_);
    std::uint8_t* pivot = pivot_.data();

    while (top > 0) {
        std::int32_t low = stack[top - 1].low;
        std::int32_t high = stack[top - 1].high;
        --top;
        do {
            std::int32_t i = low;
            std::int32_t j = high;
            const std::int32_t mid = (i + j) / 2;
            // The pivot is copied out because its record may be swapped away during the partition,
            // while the comparisons still need its value.
            std::memcpy(pivot, Resident(mid, i, j), item);
            do {
                // The scans stay inside the range even for an order that is not strict
                // and weak; for a proper order the bounds never bind. Within one page the
                // next record is reached without a look-up.
                std::int32_t slotA = 0, slotB = 0;
                std::uint8_t* a = Resident(i, j, mid, &slotA);
                // This is the first record number of the next page; below it, the next record lies
                // item bytes further on in the same buffer.
                std::int32_t pageEnd = (PageOf(i) + 1) * perPage;
                while (i < high && less(a, pivot)) {
                    if (++i < pageEnd) {
                        a += item;
                    } else {
                        a = Resident(i, j, mid, &slotA);
                        pageEnd += perPage;
                    }
                }
                // Keeping the page of record i resident here means pointer a is still valid for
                // the swap below.
                std::uint8_t* b = Resident(j, i, mid, &slotB);
                std::int32_t pageStart = PageOf(j) * perPage;
                while (j > low && less(pivot, b)) {
                    if (--j >= pageStart) {
                        b -= item;
                    } else {
                        b = Resident(j, i, mid, &slotB);
                        pageStart -= perPage;
                    }
                }
                if (error_ != kSortOk) return;
                if (i <= j) {
                    if (i != j) {
                        SwapItems(a, b, item);
                        // Fetch writes dirty slots back before reusing them, so the swapped
                        // records reach the work file.
                        slots_[slotA].dirty = true;
                        slots_[slotB].dirty = true;
                    }
                    ++i;
                    --j;
                }
            } while (i <= j);
            // The larger part waits on the stack; the smaller is sorted first.
            if (j - low < high - i) {
                if (i < high && top < kStackRanges) stack[top++] = {i, high};
                high = j;
            } else {
                if (low < j && top < kStackRanges) stack[top++] = {low, j};
                low = i;
            }
        } while (low < high);
    }
}

}  // namespace voltary
