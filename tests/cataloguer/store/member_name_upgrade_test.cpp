// A catalog written when ZIP and LHarc member names kept their stored case is brought to
// DOS names once, when it becomes active: at start-up or through the catalog dialog.
#include "cataloguer/store/member_name_upgrade.h"

#include <gtest/gtest.h>

#include <span>

#include "cataloguer/app/shell_fixture.h"
#include "common/catalog_record.h"
#include "common/text_forms.h"

namespace voltary::shell_test {
namespace {

CatalogRecord Record(const std::string& name, const std::string& volume, const std::string& archive,
                     std::uint8_t attr, const std::string& comment = "") {
    CatalogRecord record;
    record.fileName.assign(name);
    record.subdirectory.assign(Fit("\\SRC", 13));
    record.volumeId.assign(Fit(volume, 11));
    record.archiveId.assign(archive);
    record.fileSize = static_cast<std::int32_t>(name.size() * 1000 + attr);
    record.dateTime = PackDateTime(6, 15, 2044, 10, 20, 30);
    record.attr = attr;
    record.comment.assign(comment);
    return record;
}

std::string Bytes(const std::vector<CatalogRecord>& records) {
    std::string bytes(records.size() * kCatalogRecordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i) {
        EncodeCatalogRecord(
            records[i], std::span<std::uint8_t, kCatalogRecordSize>(
                            reinterpret_cast<std::uint8_t*>(bytes.data()) + i * kCatalogRecordSize,
                            kCatalogRecordSize));
    }
    return bytes;
}

const std::string kNotice = "Archive Member Names In This Catalog Are Now Upper Case.";

// In the catalog order of their bytes, as an older merge wrote them: upper case first.
const std::vector<CatalogRecord> kOld = {
    Record("MAIN    .C  ", "DISK1", "........", 0x20),
    Record("README  .TXT", "DISK1", "PKG", kKindZip, "already upper"),
    Record("lower   .txt", "DISK1", "LIB", kKindLbr, "LBR names stay as stored"),
    Record("main    .c  ", "DISK1", "SRC", kKindZip, "typed comment"),
    Record("parse   .c  ", "DISK1", "LH", kKindLzh),
    Record("readme  .txt", "DISK2", "PKG", kKindZip),
    Record("scan    .Asm", "DISK1", "LS", kKindLzs),
};

// Upper-cased and in catalog order again; every other field as it was.
std::vector<CatalogRecord> Upgraded() {
    const auto upper = [](CatalogRecord record) {
        std::string name = record.fileName.str();
        UpperCase(name);
        record.fileName.assign(name);
        return record;
    };
    return {kOld[0],        upper(kOld[3]), upper(kOld[4]), kOld[1],
            upper(kOld[5]), upper(kOld[6]), kOld[2]};
}

using MemberNameUpgrade = ShellTest;

TEST_F(MemberNameUpgrade, AtStartUpOnceWithItsNotice) {
    WriteFile("VOLTARY.SUM", 0);
    std::ofstream(HostPath("VOLTARY.DTA"), std::ios::binary) << Bytes(kOld);
    ASSERT_EQ(Run(), std::nullopt);  // at the main menu
    EXPECT_EQ(ReadFile("VOLTARY.DTA"), Bytes(Upgraded()));
    EXPECT_FALSE(Exists("VOLTARY.NEW"));
    EXPECT_FALSE(Exists("SOWRK.$$$"));
    // One line, centred on row 10 of the work window.
    EXPECT_TRUE(ShownDuringWait(14, std::string(11, ' ') + kNotice));
    EXPECT_EQ(delays.waits, (std::vector<int>{2000}));
    EXPECT_TRUE(Beeped(800, 250));

    // Once: the catalog now follows the rule, and the next start leaves it alone.
    FreshRun again;
    again.WriteFile("VOLTARY.SUM", 0);
    std::ofstream(again.HostPath("VOLTARY.DTA"), std::ios::binary) << Bytes(Upgraded());
    ASSERT_EQ(again.Run(), std::nullopt);
    EXPECT_EQ(again.ReadFile("VOLTARY.DTA"), Bytes(Upgraded()));
    EXPECT_TRUE(again.delays.waits.empty());
}

TEST_F(MemberNameUpgrade, WhenTheCatalogDialogMakesItActive) {
    WriteFile("VOLTARY.SUM", 0);
    WriteFile("VOLTARY.DTA", 0);
    WriteFile("OLD.SUM", 0);
    std::ofstream(HostPath("OLD.DTA"), std::ios::binary) << Bytes(kOld);
    Keys(Typed("22old"));
    Keys(kEnter);
    ASSERT_EQ(Run(), std::nullopt);  // back in the settings menu
    EXPECT_EQ(cataloguer->settings.activeCatalog, "OLD");
    EXPECT_EQ(ReadFile("OLD.DTA"), Bytes(Upgraded()));
    EXPECT_TRUE(ShownDuringWait(14, kNotice));
}

// A work file that cannot be written leaves the catalog as it was, says so, and the
// program goes on.
TEST_F(MemberNameUpgrade, FailureLeavesTheCatalogUnchanged) {
    WriteFile("VOLTARY.SUM", 0);
    std::ofstream(HostPath("VOLTARY.DTA"), std::ios::binary) << Bytes(kOld);
    std::filesystem::create_directory(HostPath("VOLTARY.NEW"));  // cannot be created as a file
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(ReadFile("VOLTARY.DTA"), Bytes(kOld));
    EXPECT_TRUE(ShownDuringWait(
        14, "Member Names Not Upper-Cased (Disk May Be Full)... Catalog Left Unchanged."));
    EXPECT_EQ(delays.waits, (std::vector<int>{3000}));
    EXPECT_EQ(At(21, 6, 39), "   * * *   M A I N   M E N U   * * *   ");
}

}  // namespace
}  // namespace voltary::shell_test
