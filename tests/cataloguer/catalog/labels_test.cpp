// "Label A Disk" from the main menu: writing, refusing and re-reading labels, and carrying
// a label change into the summary and catalog files.
#include <gtest/gtest.h>

#include "catalog_fixture.h"

namespace voltary::catalog_test {
namespace {

class LabelADisk : public CatalogTest {};

TEST_F(LabelADisk, WritesTheTypedLabelOnAnUnlabelledDisk) {
    Keys("3 games1");
    Keys(kEnter);
    const auto code = Run();
    ASSERT_FALSE(code.has_value());  // back in the main menu, waiting
    EXPECT_EQ(Label(), "GAMES1");
    EXPECT_TRUE(sound.tones.empty());
}

TEST_F(LabelADisk, ShowsTheDialogAndRefusesBlankAndWildcardNames) {
    SetLabel("OLD\x01NAME");
    Keys("3 ");
    Keys(kEnter);  // blank: refused, asked again
    Keys("BAD?");
    Keys(kEnter);  // not written, read back differs
    ASSERT_FALSE(Run().has_value());
    ASSERT_EQ(delays.screens.size(), 2u);
    // The raw label shows its control character; the blank complaint stands under the field.
    EXPECT_TRUE(ShownDuringWait(20, 9, "Volume In Drive A Is OLD☺NAME"));
    EXPECT_TRUE(ShownDuringWait(20, 11, "Enter New Label Name ==>"));
    EXPECT_TRUE(ShownDuringWait(27, 13, "Label Name Cannot Be Blank"));
    EXPECT_TRUE(ShownDuringWait(33, 10, "BAD LABEL NAME"));
    EXPECT_EQ(delays.waits, (std::vector<int>{2000, 2000}));
    EXPECT_TRUE(Beeped(800, 250));
    EXPECT_TRUE(Beeped(600, 250));
    EXPECT_EQ(Label(), "OLD\x01NAME");
    // After BAD LABEL NAME the dialog starts again from the label, and waits for a name.
    EXPECT_EQ(InWindow(20, 9, 29), "Volume In Drive A Is OLD☺NAME");
    EXPECT_EQ(InWindow(20, 11, 24), "Enter New Label Name ==>");
}

TEST_F(LabelADisk, MissingDriveShowsTheReadError) {
    config.defaultDrive = 1;  // B: is not mapped
    Keys("3 ");
    ASSERT_FALSE(Run().has_value());
    EXPECT_TRUE(ShownDuringWait(26, 10, "Error Reading The Disk Label"));
    EXPECT_TRUE(Beeped(1000, 250));
    EXPECT_EQ(delays.waits, (std::vector<int>{2000}));
}

// The label change carried over: summary renamed and sorted, records renamed in place.
TEST_F(LabelADisk, RenameCarriesTheNewNameIntoSummaryAndCatalog) {
    SetLabel("ZEBRA");
    WriteSummary({Volume("MIDDLE"), Volume("ZEBRA", 2)});
    const std::vector<CatalogRecord> before = {
        Record("A       .TXT", "MIDDLE"), Record("A       .TXT", "ZEBRA"),
        Record("B       .TXT", "ZEBRA", "\\DOS", "........", "kept comment")};
    WriteCatalog(before);
    Keys("3 alpha");
    Keys(kEnter);
    Keys("y");
    ASSERT_FALSE(Run().has_value());
    EXPECT_EQ(Label(), "ALPHA");
    EXPECT_TRUE(Beeped(800, 250));

    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[0].label.str(), "ALPHA      ");
    EXPECT_EQ(summary[0].fileCount, 2);
    EXPECT_EQ(summary[1].label.str(), "MIDDLE     ");

    std::vector<CatalogRecord> expected = before;
    expected[1].volumeId.assign("ALPHA      ");
    expected[2].volumeId.assign("ALPHA      ");
    const auto after = Catalog();
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        CatalogRecordBytes want{}, got{};
        EncodeCatalogRecord(expected[i], want);
        EncodeCatalogRecord(after[i], got);
        EXPECT_EQ(want, got) << i;
    }
}

// A catalog larger than the transfer buffer: the records of the volume are renamed in
// every block, and no other record changes.
TEST_F(LabelADisk, RenameReachesEveryBlockOfALargeCatalog) {
    SetLabel("ZEBRA");
    WriteSummary({Volume("MIDDLE", 1000), Volume("ZEBRA", 500)});
    std::vector<CatalogRecord> before;
    for (int i = 0; i < 1500; ++i) {
        before.push_back(Record(Fit(std::to_string(100000 + i), 8) + ".TXT",
                                i % 3 == 1 ? "ZEBRA" : "MIDDLE", "\\", "........",
                                "comment " + std::to_string(i)));
    }
    WriteCatalog(before);
    Keys("3 alpha");
    Keys(kEnter);
    Keys("y");
    ASSERT_FALSE(Run().has_value());
    const auto after = Catalog();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        CatalogRecord want = before[i];
        if (i % 3 == 1) want.volumeId.assign("ALPHA      ");
        CatalogRecordBytes wantBytes{}, gotBytes{};
        EncodeCatalogRecord(want, wantBytes);
        EncodeCatalogRecord(after[i], gotBytes);
        ASSERT_EQ(wantBytes, gotBytes) << i;
    }
}

TEST_F(LabelADisk, NoOfferWhenTheNewNameIsCataloguedOrTheOldOneIsNot) {
    struct Case {
        const char* label;
        const char* typed;
        const char* written;
    } cases[] = {{"ZEBRA", "zebra", "ZEBRA"}, {"UNKNOWN", "alpha", "ALPHA"}};
    for (const Case& test : cases) {
        FreshDisk run;
        run.SetLabel(test.label);
        run.WriteSummary({Volume("ZEBRA")});
        run.WriteCatalog({Record("A       .TXT", "ZEBRA")});
        const std::string summary = run.Bytes(".SUM"), catalog = run.Bytes(".DTA");
        run.Keys(std::string("3 ") + test.typed);
        run.Keys(kEnter);
        ASSERT_FALSE(run.Run().has_value());
        EXPECT_EQ(run.Label(), test.written) << test.label;
        EXPECT_TRUE(run.sound.tones.empty()) << test.label;
        EXPECT_EQ(run.Bytes(".SUM"), summary);
        EXPECT_EQ(run.Bytes(".DTA"), catalog);
    }
}

}  // namespace
}  // namespace voltary::catalog_test
