#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/drives/dos.h"
#include "platform/system/memory_budget.h"

namespace voltary {

// Result codes of SortRun.
inline constexpr std::int16_t kSortOk = 0;
inline constexpr std::int16_t kSortNoMemory = 3;
inline constexpr std::int16_t kSortBadItemSize = 8;
inline constexpr std::int16_t kSortTooManyRecords = 9;
inline constexpr std::int16_t kSortWriteFailed = 10;
inline constexpr std::int16_t kSortReadFailed = 11;
inline constexpr std::int16_t kSortCannotCreate = 12;

inline constexpr std::int32_t kSortMaxRecords = 32767;
inline constexpr std::int32_t kSortSlots = 11;
inline constexpr std::int32_t kSortBlockBytes = 128;
inline constexpr char kSortWorkFile[] = "SOWRK.$$$";

// How the store is laid out for a given largest free block and item size.
struct SortSizing {
    std::int32_t pageCount = 0;
    std::int32_t blocksPerPage = 0;
    std::int32_t pageBytes = 0;
    std::int32_t recordsPerPage = 0;  // 0 or less: not enough memory
};

SortSizing SortSizingFor(std::uint32_t largestBlock, std::int16_t itemSize);

// Sort of fixed-size records through a paged store of up to 11 pages in memory, spilling
// to the work file in the current directory when the records do not fit. One run at a
// time per object; the three routines call SortFeed, SortTake and SortEnd on it.
class ExternalSort {
  public:
    using Routine = std::function<void()>;
    // True when a sorts strictly before b. Must not change the records.
    using Order = std::function<bool(const std::uint8_t* a, const std::uint8_t* b)>;
    // The same as a plain function with its context, called without std::function's
    // indirection for each of the comparisons.
    using OrderFunction = bool (*)(const void* context, const std::uint8_t* a,
                                   const std::uint8_t* b);

    ExternalSort(dos::Dos& dos, dos::MemoryBudget& memory) : dos_(dos), memory_(memory) {}
    ExternalSort(const ExternalSort&) = delete;
    ExternalSort& operator=(const ExternalSort&) = delete;

    std::int16_t SortRun(std::int16_t itemSize, const Routine& input, const Order& less,
                         const Routine& output);
    std::int16_t SortRun(std::int16_t itemSize, const Routine& input, OrderFunction less,
                         const void* context, const Routine& output);
    // Copies item-size bytes of the record into the store.
    void SortFeed(const void* record);
    // Copies the next record in sorted order into the buffer; beyond the last record the
    // buffer is left as it was.
    void SortTake(void* buffer);
    bool SortEnd() const { return error_ != kSortOk || taken_ >= count_; }

    const SortSizing& Sizing() const { return sizing_; }

  private:
    struct Slot {
        dos::MemoryBlock buffer;
        std::int32_t page = 0;
        bool dirty = false;
    };

    std::int32_t SlotOf(std::int32_t page) const;
    // record / recordsPerPage by a multiplication: the quicksort asks at every step.
    std::int32_t PageOf(std::int32_t record) const;
    // Makes the record's page resident, keeping the pages of the two other records; the
    // slot that holds it goes to `slot` when given.
    std::uint8_t* Resident(std::int32_t record, std::int32_t protectA, std::int32_t protectB,
                           std::int32_t* slot = nullptr);
    // Reads the page into a slot that holds neither kept page; returns the slot.
    std::int32_t Fetch(std::int32_t page, std::int32_t keepA, std::int32_t keepB);
    // Blocks moved between the slot and the work file's copy of the page.
    std::int32_t MovePage(Slot& slot, std::int32_t page, bool write);
    void WritePage(Slot& slot);
    void ReadPage(Slot& slot, std::int32_t page);
    void Quicksort();
    void Release();

    dos::Dos& dos_;
    dos::MemoryBudget& memory_;
    OrderFunction less_ = nullptr;
    const void* lessContext_ = nullptr;
    bool running_ = false;

    static constexpr int kReciprocalShift = 48;
    std::int32_t itemSize_ = 0;
    SortSizing sizing_;
    std::uint64_t pageReciprocal_ = 0;
    std::array<Slot, kSortSlots> slots_;
    dos::MemoryBlock pivot_;
    dos::MemoryBlock swap_;
    std::int32_t count_ = 0;
    std::int32_t inputPage_ = 0;
    std::int32_t inputPosition_ = 0;
    std::int32_t taken_ = 0;
    std::int16_t error_ = kSortOk;
    dos::File work_;
    bool workCreated_ = false;
};

}  // namespace voltary
