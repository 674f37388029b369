/*
 * Tests SummaryRow, which builds one 78-character line per volume, and SlackPercent, the share of
 * occupied space not used by files. Volumes come from Volume with a fixed catalogue date.
 */
#include "common/summary_row.h"

#include <gtest/gtest.h>

#include "common/text_forms.h"

namespace voltary {
namespace {

SummaryRecord Volume(const char* label, std::int32_t diskSize, std::int32_t spaceUsed,
                     std::int16_t files, std::int32_t freeBytes) {
    SummaryRecord volume;
    volume.label.assign(label);
    // Every row therefore ends in "Jan  5,1990".
    volume.dateCatalogued = PackDateTime(1, 5, 1990, 0, 0, 0);
    volume.diskSize = diskSize;
    volume.spaceUsed = spaceUsed;
    volume.fileCount = files;
    volume.freeBytes = freeBytes;
    return volume;
}

TEST(SummaryRow, Rows) {
    const struct {
        SummaryRecord volume;
        const char* row;
    } cases[] = {
        // (243,712 - 200,000) / 243,712 * 100
        {Volume("DISK1", 1457664, 200000, 12, 1213952),
         "DISK1          1,457,664      12      200,000    1,213,952  17.94  Jan  5,1990"},
        // An empty disk has no slack.
        {Volume("EMPTY", 362496, 0, 0, 362496),
         "EMPTY            362,496       0            0      362,496   0.00  Jan  5,1990"},
        // Files that claim more than the occupied space give a negative slack.
        {Volume("ODD", 1000, 1000, -1, 500),
         "ODD                1,000      -1        1,000          500-100.00  Jan  5,1990"},
        {Volume("", 0, 0, 32767, 0),
         "                       0   32767            0            0   0.00  Jan  5,1990"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SummaryRow(c.volume), c.row);
        // The width stays 78 even with a negative slack or a five-digit file count.
        EXPECT_EQ(SummaryRow(c.volume).size(), 78u);
    }
}

TEST(SlackPercent, Formula) {
    // Occupied space is diskSize minus freeBytes: 1,457,664 - 1,213,952 = 243,712. Slack is
    // (243,712 - 200,000) / 243,712 * 100 = 17.9359.
    EXPECT_NEAR(SlackPercent(Volume("A", 1457664, 200000, 1, 1213952)), 17.9359, 1e-4);
    // With no occupied space (5000 - 5000) the slack is 0, not a division by zero. The next case
    // occupies 2147483647 - (-2147483648), beyond the int32 range, and with nothing used gives
    // 100.
    EXPECT_EQ(SlackPercent(Volume("A", 5000, 4000, 1, 5000)), 0.0);
    // Extreme values do not overflow.
    EXPECT_NEAR(SlackPercent(Volume("A", 2147483647, 0, 1, -2147483647 - 1)), 100.0, 1e-9);
}

}  // namespace
}  // namespace voltary
