// Archives of today on a disk (a .tar.gz under its DOS alias, 7-Zip, CAB, RAR 4 and 5):
// their members are catalogued with their kind codes and shown with their texts, asked
// about and listed as the members of the older kinds are, and a damaged one is reported
// with the members read before the damage kept.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "cataloguer/engine/handmade_archives.h"

namespace voltary::catalog_test {
namespace {

using testing::Cabinet;
using testing::DosStamp;
using testing::Rar4;
using testing::Rar5;

class TodaysArchivesOnADisk : public CatalogTest {
  protected:
    TodaysArchivesOnADisk() { clock.Set(dos::DateTime{2026, 3, 15, 0, 10, 30, 45, 0}); }

    // The archives of the disk; false when a tool is missing.
    bool MakeArchives() {
        if (!DiskArchive("project.tar.gz", "tar", "tar czf", {"src/main.c", "README.md"}) ||
            !DiskArchive("TOOLS.7Z", "7z", "7z a -bd", {"bin/run.sh"}))
            return false;
        DiskFile("SETUP.CAB",
                 Cabinet({{"SETUP.INF", "[setup]\r\n", DosStamp(1999, 12, 31, 23, 59, 58)}}));
        DiskFile("OLD.RAR",
                 Rar4::Make({{"README.TXT", "hello\r\n", DosStamp(1998, 7, 14, 13, 45, 30)}}));
        DiskFile("NEW.RAR",
                 Rar5::Make({{"notes/todo.md", "todo\n",
                              static_cast<std::uint32_t>(LocalSeconds(2024, 6, 15, 10, 20, 30))}}));
        // Cut inside the second member's data.
        const std::uint32_t time = DosStamp(2001, 1, 2, 3, 4, 6);
        const std::string whole = Rar4::Make(
            {{"A.TXT", std::string(3000, 'a'), time}, {"B.TXT", std::string(3000, 'b'), time}});
        DiskFile("DAMAGED.RAR", whole.substr(0, whole.size() - 1000));
        return true;
    }
};

TEST_F(TodaysArchivesOnADisk, MembersCataloguedWithTheirCodesAndADamagedArchiveSaidSo) {
    if (!MakeArchives()) GTEST_SKIP() << "tar or 7z is not installed";
    SetLabel("TODAY");
    Keys("4");
    ASSERT_FALSE(Run().has_value());  // at the pause after the merge

    EXPECT_TRUE(ShownDuringWait(18, 10, "Problem Reading RAR File DAMAGED... Skipped"));
    EXPECT_TRUE(Beeped(1000, 250));
    EXPECT_EQ(delays.waits, (std::vector<int>{3000}));

    std::vector<std::string> members;
    for (const CatalogRecord& record : Catalog()) {
        if (!record.IsMember()) continue;
        members.push_back(record.fileName.str() + "|" + record.archiveId.str() + "|" +
                          AttributeText(record.attr) + "|" + DateText(record.dateTime) + " " +
                          TimeText(record.dateTime, 1) + "|" + std::to_string(record.fileSize));
    }
    // The tar.gz under its alias; DOS times of CAB and RAR 4 as stored; the members of the
    // damaged archive read before the damage.
    EXPECT_EQ(members, (std::vector<std::string>{
                           "A       .TXT|DAMAGED|*RAR|Jan  2,2001  3:04:06|3000",
                           "B       .TXT|DAMAGED|*RAR|Jan  2,2001  3:04:06|3000",
                           "MAIN    .C  |PROJEC~1|*GZ |Jun 15,2024 10:20:30|17",
                           "README  .MD |PROJEC~1|*GZ |Jun 15,2024 10:20:30|16",
                           "README  .TXT|OLD|*RAR|Jul 14,1998 13:45:30|7",
                           "RUN     .SH |TOOLS|*7Z |Jun 15,2024 10:20:30|17",
                           "SETUP   .INF|SETUP|*CAB|Dec 31,1999 23:59:58|9",
                           "TODO    .MD |NEW|*RAR|Jun 15,2024 10:20:30|5",
                       }));

    // The merge's lines show the member codes' texts in the Attr column.
    for (const auto& [name, text] : {std::pair{"MAIN    .C    PROJEC~1 ", "*GZ   Cataloged"},
                                     std::pair{"RUN     .SH   TOOLS    ", "*7Z   Cataloged"},
                                     std::pair{"SETUP   .INF  SETUP    ", "*CAB  Cataloged"},
                                     std::pair{"TODO    .MD   NEW      ", "*RAR  Cataloged"}}) {
        bool shown = false;
        for (int row = 8; row <= 22; ++row) {
            const std::string line = At(2, row, 78);
            if (line.find(name) == 1) shown = line.find(text) == 58;
            if (shown) break;
        }
        EXPECT_TRUE(shown) << name;
    }
}

// The extraction setting holds for the new kinds: QUERY asks with the kind's name, OFF
// looks into none.
TEST_F(TodaysArchivesOnADisk, ExtractionSettingsApply) {
    if (!DiskArchive("TOOLS.7Z", "7z", "7z a -bd", {"bin/run.sh"})) GTEST_SKIP() << "no 7z";
    config.defaultExtraction = 2;
    SetLabel("TODAY");
    Keys("4");
    ASSERT_FALSE(Run().has_value());
    EXPECT_EQ(InWindow(26, 10, 28), "Expand 7Z File TOOLS ? <Y/N>");

    const struct {
        int extraction;
        const char* keys;
        std::size_t records;
    } cases[] = {{2, "4y", 2}, {2, "4n", 1}, {1, "4", 2}, {0, "4", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.extraction) + " " + c.keys);
        FreshDisk run;
        run.config.defaultExtraction = c.extraction;
        run.SetLabel("TODAY");
        ASSERT_TRUE(run.DiskArchive("TOOLS.7Z", "7z", "7z a -bd", {"bin/run.sh"}));
        run.Keys(c.keys);
        ASSERT_FALSE(run.Run().has_value());
        const std::vector<CatalogRecord> records = run.Catalog();
        ASSERT_EQ(records.size(), c.records);
        if (c.records == 2) {
            EXPECT_EQ(records[0].fileName.str() + AttributeText(records[0].attr),
                      "RUN     .SH *7Z ");
        }
    }
}

// Directory of Specified Drive lists the members of the new kinds that match its filespec.
TEST_F(TodaysArchivesOnADisk, DirectoryOfSpecifiedDriveListsTheirMembers) {
    if (!MakeArchives()) GTEST_SKIP() << "tar or 7z is not installed";
    DiskFile("NOTES.MD", "notes");
    Keys("a");
    Keys(Ext(dos::keys::kCtrlEnd));
    Keys("*.MD");
    Keys(kEnter);
    Keys(" ");
    ASSERT_FALSE(Run().has_value());  // waiting in the list
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"NOTES   .MD ", "README  .MD ", "TODO    .MD "}));
}

}  // namespace
}  // namespace voltary::catalog_test
