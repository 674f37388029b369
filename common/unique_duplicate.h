#pragma once

#include <cstdint>
#include <functional>

#include "common/catalog_record.h"

namespace voltary {

// Finds the unique or the duplicate files in a stream of records in catalog order, where
// records of one file name are adjacent. Each record is compared only with the record
// before it: two are equal when their fileName fields are equal and, with the size
// flag, their fileSize fields too. The caller leaves out the records it does not consider
// (archive members while extraction is off) and decides what to do with each record listed.
class UniqueDuplicateScan {
  public:
    enum class Find { kUnique, kDuplicates };
    using Listed = std::function<void(const CatalogRecord& record, std::int16_t recordNumber)>;

    UniqueDuplicateScan(Find find, bool useSize, Listed listed)
        : find_(find), useSize_(useSize), listed_(std::move(listed)) {}

    // Takes the next record; passes every record that it settles to `listed`, in catalog
    // order. Unique: a record is listed when it is equal to neither neighbour, which is
    // known only at its successor or at Finish. Duplicates: the first of a run is listed
    // when its second arrives, every further one at once.
    void Next(const CatalogRecord& record, std::int16_t recordNumber);
    // After the last record: lists a last record that differs from the one before it.
    void Finish();

    // Records found so far, a unique one that still waits for its successor included: the
    // running count that a scan shows (the unique count goes down when a run appears).
    std::int32_t Count() const { return listedCount_ + (waiting_ ? 1 : 0); }

  private:
    bool Equal(const CatalogRecord& a, const CatalogRecord& b) const;
    void List(const CatalogRecord& record, std::int16_t recordNumber);

    Find find_;
    bool useSize_;
    Listed listed_;
    bool havePrevious_ = false;
    CatalogRecord previous_;
    std::int16_t previousNumber_ = 0;
    std::int32_t runLength_ = 0;
    bool waiting_ = false;  // unique: `previous_` started a run and is still alone
    std::int32_t listedCount_ = 0;
};

}  // namespace voltary
