/*
 * Implements the scan as a one-record lookbehind: Next compares each record with previous_, lists
 * whatever that comparison settles, then makes the record the new previous_. Finish must follow
 * the last Next to release a unique record that still waits.
 */
#include "common/unique_duplicate.h"

namespace voltary {

bool UniqueDuplicateScan::Equal(const CatalogRecord& a, const CatalogRecord& b) const {
    return a.fileName.view() == b.fileName.view() && (!useSize_ || a.fileSize == b.fileSize);
}

void UniqueDuplicateScan::List(const CatalogRecord& record, std::int16_t recordNumber) {
    ++listedCount_;
    listed_(record, recordNumber);
}

void UniqueDuplicateScan::Next(const CatalogRecord& record, std::int16_t recordNumber) {
    const bool equal = havePrevious_ && Equal(record, previous_);
    if (find_ == Find::kUnique) {
        if (equal) {
            waiting_ = false;  // its run has two records now: the first is not unique
        } else {
            if (waiting_) List(previous_, previousNumber_);
            waiting_ = true;
        }
    } else if (equal) {
        // A runLength_ of 1 means the previous record was alone until now, so it is listed here
        // once, together with its first duplicate, and never again.
        if (runLength_ == 1) List(previous_, previousNumber_);
        List(record, recordNumber);
    }
    runLength_ = equal ? runLength_ + 1 : 1;
    previous_ = record;
    previousNumber_ = recordNumber;
    havePrevious_ = true;
}

void UniqueDuplicateScan::Finish() {
    if (waiting_) List(previous_, previousNumber_);
    waiting_ = false;
}

}  // namespace voltary
