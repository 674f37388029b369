// What an interrupted update leaves beside a catalog, settled when the catalog becomes
// active (at start-up and when another one is chosen), and an existing catalog file that
// cannot be opened.
#include <gtest/gtest.h>

#include "cataloguer/app/shell_fixture.h"

namespace voltary::shell_test {
namespace {

const std::string kRestored = "Catalog Restored From VOLTARY.NEW, Left By An Interrupted Update.";
const std::string kLeft = "VOLTARY.NEW Left In Place: It May Hold The Only Copy Of The Catalog.";

struct LeftoverCase {
    const char* name;
    int catalogBytes;  // -1: no catalog file
    int newBytes;
    bool restored;    // ".NEW" became the catalog
    bool newRemoved;  // ".NEW" is gone
    const std::string* notice;
};

void PrintTo(const LeftoverCase& c, std::ostream* out) {
    *out << c.name;
}

class Leftovers : public ShellTest, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(Leftovers, AreSettledAtStartUp) {
    const LeftoverCase& c = GetParam();
    if (c.catalogBytes >= 0)
        WriteFile("VOLTARY.DTA", static_cast<std::size_t>(c.catalogBytes), 'o');
    WriteFile("VOLTARY.NEW", static_cast<std::size_t>(c.newBytes), 'n');
    WriteFile("VOLTARY.SU$", 30, 's');
    WriteFile("SOWRK.$$$", 1000, 'w');
    ASSERT_EQ(Run(), std::nullopt);

    EXPECT_EQ(Exists("VOLTARY.NEW"), !c.newRemoved);
    EXPECT_FALSE(Exists("VOLTARY.SU$"));
    EXPECT_FALSE(Exists("SOWRK.$$$"));
    const std::string catalog = ReadFile("VOLTARY.DTA");
    if (c.restored) {
        EXPECT_EQ(catalog, std::string(static_cast<std::size_t>(c.newBytes), 'n'));
    } else if (c.catalogBytes >= 0) {
        EXPECT_EQ(catalog, std::string(static_cast<std::size_t>(c.catalogBytes), 'o'));
    }
    if (c.notice == nullptr) {
        EXPECT_EQ(delays.waits, std::vector<int>{});
        return;
    }
    // On row 10 of the work window, with a beep and a wait, over the status screen.
    EXPECT_EQ(delays.waits, std::vector<int>{3000});
    EXPECT_TRUE(ShownDuringWait(14, *c.notice));
    EXPECT_TRUE(Beeped(800, 250));
    EXPECT_EQ(delays.screens.back()[0].substr(0, 17), " Disks Cataloged:");
    if (c.restored) {
        EXPECT_EQ(At(19, 2, 5), "    " + std::to_string(c.newBytes / 88));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shell, Leftovers,
    ::testing::Values(
        // What an older build leaves when stopped between its delete and its rename.
        LeftoverCase{"NewOfWholeRecordsWithoutCatalogBecomesIt", -1, 3 * 88, true, true,
                     &kRestored},
        LeftoverCase{"EmptyNewWithoutCatalogBecomesIt", -1, 0, true, true, &kRestored},
        LeftoverCase{"NewBesideACatalogWithRecordsGoes", 2 * 88, 3 * 88, false, true, nullptr},
        LeftoverCase{"BrokenNewBesideACatalogWithRecordsGoes", 88, 100, false, true, nullptr},
        LeftoverCase{"NewBesideAnEmptyCatalogStays", 0, 3 * 88, false, false, &kLeft},
        LeftoverCase{"NewBesideACatalogOfLessThanARecordStays", 50, 88, false, false, &kLeft},
        LeftoverCase{"BrokenNewWithoutCatalogStays", -1, 100, false, false, &kLeft}),
    [](const auto& info) { return std::string(info.param.name); });

// The same when the catalog is chosen in the settings menu.
TEST_F(ShellTest, ChoosingACatalogSettlesItsLeftoversFirst) {
    WriteFile("OTHER.SUM", 30);
    WriteFile("OTHER.NEW", 2 * 88, 'n');
    Keys(Typed("22other"));
    Keys(kEnter);  // the summary exists, and the catalog file once restored: nothing asked
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(ReadFile("OTHER.DTA"), std::string(2 * 88, 'n'));
    EXPECT_FALSE(Exists("OTHER.NEW"));
    EXPECT_TRUE(
        ShownDuringWait(14, "Catalog Restored From OTHER.NEW, Left By An Interrupted Update."));
    EXPECT_EQ(cataloguer->settings.activeCatalog, "OTHER");
    EXPECT_EQ(At(19, 2, 5), "    2");
}

TEST_F(ShellTest, ACatalogThatCannotBeOpenedIsNotOfferedAnew) {
    std::filesystem::create_directory(HostPath("BAD.SUM"));
    Keys(Typed("22bad"));
    Keys(kEnter);
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_TRUE(ShownDuringWait(14, "Cannot Open BAD.SUM (Access denied)... No Changes Made."));
    EXPECT_EQ(cataloguer->settings.activeCatalog, "VOLTARY");
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("BAD.SUM")));
}

}  // namespace
}  // namespace voltary::shell_test
