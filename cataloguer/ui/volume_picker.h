#pragma once

#include <span>
#include <string>

#include "cataloguer/state/console.h"
#include "common/summary_record.h"
#include "platform/screen/keyboard.h"

namespace voltary {

// The page of the volume picker: 96 volumes in 6 columns of 16 from entry top + 1 (top is
// 0 or a multiple of 16), and the selected entry (1-based).
struct VolumePage {
    int top = 0;
    int selected = 1;
    bool operator==(const VolumePage&) const = default;
};

enum class VolumeMove {
    kNone,       // the key does nothing here
    kRefused,    // a beep
    kHighlight,  // the selection moved on the same page
    kPage,       // the page changed
};

// Applies a key to the page among `count` volumes. + and - move the scroll-bar thumb
// (1-15) and jump to the entry it stands for.
VolumeMove MoveVolumeSelection(VolumePage& page, int& thumb, int count, dos::Key key);

// Lets the user pick one of `volumes` (the summary table's valid entries): its label, or ""
// after Esc or when there are none.
std::string VolumePicker(Console& console, std::span<const SummaryRecord> volumes);

}  // namespace voltary
