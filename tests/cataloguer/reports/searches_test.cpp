// The four queries on the screen: their prompts, patterns and tests, the archive-member
// filter, and the volume check.
#include <gtest/gtest.h>

#include "report_fixture.h"

namespace voltary::report_test {
namespace {

using namespace dos::keys;
using Searches = ReportTest;

// A record with the given volume, archive and comment, other fields at the fixture defaults.
Rec In(const std::string& name, const std::string& volume, const std::string& archive = "........",
       const std::string& comment = "") {
    Rec r = Named(name);
    r.volume = volume;
    r.archive = archive;
    r.comment = comment;
    return r;
}

// The names that a query lists, after `keys` typed at the main menu.
std::vector<std::string> Listed(const std::vector<Rec>& records, const std::vector<dos::Key>& keys,
                                int extraction = 1) {
    // Each call is a fresh run with its own extraction setting; three volumes are cataloged so
    // that DISK2 and GAMES exist for the volume queries.
    FreshReportRun run;
    run.config.defaultExtraction = static_cast<std::uint8_t>(extraction);
    run.Catalog(records, {Volume("DISK1"), Volume("DISK2"), Volume("GAMES")});
    run.Keys(keys);
    EXPECT_EQ(run.Start(), std::nullopt);
    // Only the names on the first page of the list are returned.
    return run.ListedNames();
}

// A menu key, Ctrl-End, the typed text and Enter, which leaves the typed text alone in the query
// field.
std::vector<dos::Key> Query(const char* key, const std::string& typed) {
    std::vector<dos::Key> keys = Typed(key);
    keys.push_back(Ext(kCtrlEnd));
    for (const dos::Key& k : Typed(typed)) keys.push_back(k);
    keys.push_back(kEnter);
    return keys;
}

using Names = std::vector<std::string>;

// A name typed without a dot gets ".*", so "DOC" matches DOC and DOC.TXT but not DOCS.TXT; "?"
// needs exactly one character, so "R?AD*" skips RAD.TXT; an empty filespec becomes "*.*" and lists
// all eight.
TEST_F(Searches, FilespecPatterns) {
    const std::vector<Rec> catalog = {In("DOC", "DISK1"),      In("DOC.TXT", "DISK1"),
                                      In("DOCS.TXT", "DISK1"), In("ME", "DISK1"),
                                      In("RAD.TXT", "DISK1"),  In("READ", "DISK1"),
                                      In("README", "DISK1"),   In("README.TXT", "DISK1")};
    const struct {
        const char* filespec;
        Names names;
    } cases[] = {
        {"DOC", {"DOC", "DOC     .TXT"}},
        {"READ*", {"READ", "README", "README  .TXT"}},
        {"*ME", {"ME", "README", "README  .TXT"}},  // *ME.*
        {"R?AD*", {"READ", "README", "README  .TXT"}},
        {"*EAD*.*", {"READ", "README", "README  .TXT"}},
        {"*.TXT", {"DOC     .TXT", "DOCS    .TXT", "RAD     .TXT", "README  .TXT"}},
        {"",
         {"DOC", "DOC     .TXT", "DOCS    .TXT", "ME", "RAD     .TXT", "READ", "README",
          "README  .TXT"}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Listed(catalog, Query("9", test.filespec)), test.names) << test.filespec;
    }
}

// The catalog is empty, so each search ends in NO FILES FOUND and the prompt returns showing the
// filespec used: ten letters still take ".*" within twelve columns, eleven take no extension.
TEST_F(Searches, TheFinalFilespecIsShownInTheField) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"DOC", "DOC.*       "},
                 {"", "*.*         "},
                 {"ABCDEFGHIJ", "ABCDEFGHIJ.*"},
                 {"ABCDEFGHIJK", "ABCDEFGHIJK "}};
    for (const auto& test : cases) {
        FreshReportRun run;
        run.Catalog({});
        run.Keys(Query("9", test.typed));
        ASSERT_EQ(run.Start(), std::nullopt);
        // After NO FILES FOUND the prompt comes back with the filespec used.
        EXPECT_EQ(run.Text(14, 49, 60), test.shown) << test.typed;
        EXPECT_TRUE(run.ShownDuringWait(14, "NO FILES FOUND"));
    }
}

// "DISK*" finds DISK1 and DISK2, including D.TXT inside PACK when extraction is 1; "games" matches
// GAMES regardless of case; with extraction 0 the archive member D.TXT is left out.
TEST_F(Searches, VolumeQuery) {
    const std::vector<Rec> catalog = {In("A.TXT", "DISK1"), In("B.TXT", "GAMES"),
                                      In("C.TXT", "DISK2"), In("D.TXT", "DISK1", "PACK")};
    EXPECT_EQ(Listed(catalog, Query("7", "DISK*")),
              (Names{"A       .TXT", "C       .TXT", "D       .TXT"}));
    EXPECT_EQ(Listed(catalog, Query("7", "games")), (Names{"B       .TXT"}));
    EXPECT_EQ(Listed(catalog, Query("7", "DISK?"), 0), (Names{"A       .TXT", "C       .TXT"}));
}

// An unknown volume shows one 2000 ms message with an 800 Hz beep, then the volume prompt returns
// at row 13 still holding "NOSUCH".
TEST_F(Searches, AnUnknownVolumeIsReportedAndAskedAgain) {
    Catalog({In("A.TXT", "DISK1")});
    Keys(Query("7", "NOSUCH"));
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_TRUE(ShownDuringWait(14, "VOLUME NOT FOUND IN CATALOG"));
    EXPECT_EQ(delays.waits, (std::vector<int>{2000}));
    EXPECT_TRUE(Beeped(800, 250));
    EXPECT_EQ(Text(13, 22, 46), "Enter Volume To Match ==>");
    EXPECT_EQ(Text(16, 24, 56), "Leave Blank To Select From A List");
    EXPECT_EQ(Text(13, 48, 53), "NOSUCH");
}

TEST_F(Searches, ABlankVolumeOpensThePicker) {
    const std::vector<Rec> catalog = {In("A.TXT", "DISK1"), In("B.TXT", "GAMES")};
    // The picker starts on the first volume: Enter takes DISK1.
    std::vector<dos::Key> keys = Query("7", "");
    // A blank volume opens the picker instead of searching.
    keys.push_back(kEnter);
    EXPECT_EQ(Listed(catalog, keys), (Names{"A       .TXT"}));
}

// For both extraction settings a blank archive lists only the records in no archive (A and D),
// while "TO*" lists the members of TOOLS and TOYS.
TEST_F(Searches, ArchiveQueryNeverSkipsMembers) {
    const std::vector<Rec> catalog = {In("A.TXT", "DISK1"), In("B.TXT", "DISK1", "TOOLS"),
                                      In("C.TXT", "DISK1", "TOYS"), In("D.TXT", "DISK2")};
    for (int extraction : {0, 1}) {
        EXPECT_EQ(Listed(catalog, Query("8", ""), extraction),
                  (Names{"A       .TXT", "D       .TXT"}));
        EXPECT_EQ(Listed(catalog, Query("8", "TO*"), extraction),
                  (Names{"B       .TXT", "C       .TXT"}));
    }
}

TEST_F(Searches, CommentQueryIsCaseBlindForLettersOnly) {
    const std::vector<Rec> catalog = {
        In("A.TXT", "DISK1", "........", "Great game"), In("B.TXT", "DISK1", "........", "GAME"),
        In("C.TXT", "DISK1", "ZIPPED", "game inside"), In("D.TXT", "DISK1", "........", "gäme"),
        In("E.TXT", "DISK1", "........", "")};
    const std::vector<dos::Key> comment = {Ext(kF2)};
    auto typed = [&](const std::string& text) {
        std::vector<dos::Key> keys = comment;
        for (const dos::Key& k : Typed(text)) keys.push_back(k);
        keys.push_back(kEnter);
        return keys;
    };
    EXPECT_EQ(Listed(catalog, typed("game")),
              (Names{"A       .TXT", "B       .TXT", "C       .TXT"}));
    EXPECT_EQ(Listed(catalog, typed("game"), 0), (Names{"A       .TXT", "B       .TXT"}));

    FreshReportRun empty;
    empty.Catalog(catalog);
    empty.Keys(typed(""));
    ASSERT_EQ(empty.Start(), std::nullopt);
    EXPECT_TRUE(empty.ShownDuringWait(14, "NO FILES FOUND"));
    EXPECT_EQ(empty.cataloguer->tables.indexCount, 0);
}

// Extraction 1 and 2 both list B.TXT inside PACK; only 0 leaves it out.
TEST_F(Searches, ExtractionOffLeavesArchiveMembersOut) {
    const std::vector<Rec> catalog = {In("A.TXT", "DISK1"), In("B.TXT", "DISK1", "PACK")};
    EXPECT_EQ(Listed(catalog, Query("9", "*.*"), 1), (Names{"A       .TXT", "B       .TXT"}));
    EXPECT_EQ(Listed(catalog, Query("9", "*.*"), 0), (Names{"A       .TXT"}));
    EXPECT_EQ(Listed(catalog, Query("9", "*.*"), 2), (Names{"A       .TXT", "B       .TXT"}));
}

// F2 at the main menu shows the comment prompt, whose 26-character label at column 12 takes
// Attr(2, 0) and whose field at column 39 takes Attr(0, 7).
TEST_F(Searches, PromptsAndTheRunningCount) {
    Catalog({In("A.TXT", "DISK1"), In("B.TXT", "DISK1")});
    Keys(Ext(kF2));
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Text(14, 12, 37), "Enter Comment To Match ==>");
    EXPECT_TRUE(AllIn(12, 14, 26, Attr(2, 0)));
    EXPECT_EQ(AttrAt(39, 14), Attr(0, 7));

    // A blank archive lists A and B, which lie in no archive, so the index holds 2; Esc then
    // brings the archive prompt back with an empty field.
    FreshReportRun archive;
    archive.Catalog({In("A.TXT", "DISK1"), In("B.TXT", "DISK1")});
    archive.Keys(Typed("8"));
    archive.Keys(kEnter);
    archive.Keys(kEsc);
    ASSERT_EQ(archive.Start(), std::nullopt);
    EXPECT_EQ(archive.Text(14, 24, 48), "Enter Archive To List ==>");
    EXPECT_EQ(archive.Text(14, 50, 57), "        ");
    EXPECT_EQ(archive.cataloguer->tables.indexCount, 2);
}

}  // namespace
}  // namespace voltary::report_test
