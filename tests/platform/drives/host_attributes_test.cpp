#include "platform/drives/host_attributes.h"

#include <gtest/gtest.h>

#include <ctime>

namespace dos {
namespace {

struct stat Status(dev_t device, ino_t inode, std::time_t changed, long nanoseconds = 0) {
    struct stat st {};
    st.st_dev = device;
    st.st_ino = inode;
    st.st_mode = S_IFREG | 0644;
    st.st_ctim.tv_sec = changed;
    st.st_ctim.tv_nsec = nanoseconds;
    return st;
}

// An answer is kept for its device and inode while the change time stays to the
// nanosecond; one whose change time is too recent to be settled, and a failed look-up,
// are not kept.
TEST(KnownAttributes, KeptWhileTheChangeTimeStays) {
    const std::time_t past = std::time(nullptr) - 60;
    const struct stat kept = Status(1, 7, past, 500);
    KnownAttributes known;
    StoredAttributes found;
    EXPECT_FALSE(known.Find(kept, found));
    known.Keep(kept, StoredAttributes{true, 0x04, true});
    ASSERT_TRUE(known.Find(kept, found));
    EXPECT_TRUE(found.present);
    EXPECT_EQ(found.bits, 0x04);

    const struct {
        const char* what;
        struct stat st;
    } others[] = {
        {"changed since", Status(1, 7, past, 501)},
        {"changed a second later", Status(1, 7, past + 1, 500)},
        {"another device", Status(2, 7, past, 500)},
        {"another inode", Status(1, 8, past, 500)},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        EXPECT_FALSE(known.Find(other.st, found));
    }

    const struct stat recent = Status(1, 9, std::time(nullptr));
    known.Keep(recent, StoredAttributes{false, 0, true});
    EXPECT_FALSE(known.Find(recent, found));
    const struct stat failed = Status(1, 10, past);
    known.Keep(failed, StoredAttributes{false, 0, false});
    EXPECT_FALSE(known.Find(failed, found));

    // A later answer for the same file takes the place of the first.
    known.Keep(kept, StoredAttributes{false, 0, true});
    ASSERT_TRUE(known.Find(kept, found));
    EXPECT_FALSE(found.present);
}

}  // namespace
}  // namespace dos
