#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cataloguer/engine/member_table.h"
#include "platform/fuzz/fuzz_support.h"

namespace voltary::fuzz {

using fuzzing::FuzzDrive;

// Invariants every reader keeps, whatever the bytes. The kinds read through libarchive
// keep the members read before a failure; the others keep none.
inline void CheckTable(const MemberTable& table, int count, bool emptyOnFailure = true) {
    if (count != table.count || count < 0 || count > kMemberTableSize) std::abort();
    if (emptyOnFailure && !table.success && count != 0) std::abort();
    for (int i = 0; i < count; ++i)
        if (table.members[i].name.length != 12 || table.members[i].comment.length > 30)
            std::abort();
}

}  // namespace voltary::fuzz
