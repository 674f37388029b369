/*
 * Checks ZooRead on Zoo archives built byte by byte by Zoo(). Each entry holds the position of the
 * next one and of its comment. Zoo() lays out the archive header, one 56-byte entry per ZooMember
 * and a closing entry with next position 0, then all comments. ZooMember can override the next and
 * comment positions, so DamagedChains can build loops, backward links and far-off positions. The
 * tests check the entered names, sizes, dates and cleaned comments, and whether a damaged chain
 * fails or simply ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive_test_support.h"
#include "cataloguer/engine/archive_readers.h"

namespace voltary {
namespace {

using testing::ArchiveDir;
using testing::Bytes;
using testing::DosDate;
using testing::DosTime;
using testing::Names;

struct ZooMember {
    ZooMember(std::string name, std::uint32_t size, std::string comment = "", bool deleted = false,
              std::int64_t next = -1, std::int64_t commentPos = -1)
        : name(std::move(name)),
          size(size),
          comment(std::move(comment)),
          deleted(deleted),
          next(next),
          commentPos(commentPos) {}
    std::string name;
    std::uint32_t size;
    std::string comment;  // stored after the entries; its size field says how long
    bool deleted;
    // Setting next lets a test point the chain anywhere, including back at an earlier entry.
    std::int64_t next;        // the next-entry position; -1: the entry right after this one
    std::int64_t commentPos;  // -1: where the comment is stored
};

// Size of every entry, the closing one included.
constexpr std::size_t kEntry = 56;

// Archive header, the entries one after the other, a closing entry with next position 0,
// then the comments.
std::string Zoo(const std::vector<ZooMember>& members, bool closing = true) {
    // The archive header is 34 bytes, so the first entry starts at 34.
    const std::size_t first = 34;
    // Comments follow all entries. With two members and a closing entry, the first comment starts
    // at 34 + 56 * 3 = 202.
    std::size_t commentAt = first + kEntry * (members.size() + (closing ? 1 : 0));
    Bytes b;
    // A 20-byte text field, the tag, the first entry position and further header bytes, 34 in all.
    b.Field("ZOO 2.10 Archive.\x1A", 20).U32(0xFDC4A7DC).U32(first).U32(0).U8(2).U8(0);
    std::string comments;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const ZooMember& m = members[i];
        // By default entry i points at 34 + 56 * (i + 1): the next entry, or the closing entry
        // after the last member.
        const std::int64_t next = m.next >= 0 ? m.next : first + kEntry * (i + 1);
        const std::int64_t commentPos =
            m.commentPos >= 0 ? m.commentPos : static_cast<std::int64_t>(commentAt);
        b.U32(0xFDC4A7DC).U8(2).U8(2).U32(static_cast<std::uint32_t>(next)).U32(0);
        // The second size field gets half the value, so the size check on the first member shows
        // which field is entered.
        b.U16(DosDate(1992, 2, 29)).U16(DosTime(12, 34, 56)).U16(0).U32(m.size).U32(m.size / 2);
        b.U8(2).U8(1).U8(m.deleted ? 1 : 0).U8(0);
        // A member without a comment stores position 0.
        b.U32(m.comment.empty() ? 0 : static_cast<std::uint32_t>(commentPos));
        // The name goes in a 13-byte field, then 5 filler bytes bring the entry to 56.
        b.U16(static_cast<unsigned>(m.comment.size())).Field(m.name, 13).Fill(5);
        comments += m.comment;
        commentAt += m.comment.size();
    }
    // The closing entry: tag, two bytes, next position 0, padded to a full entry.
    if (closing) b.U32(0xFDC4A7DC).U8(2).U8(0).U32(0).Fill(kEntry - 10);
    return b.Raw(comments).Str();
}

int Read(ArchiveDir& dir, MemberTable& table) {
    return ZooRead(testing::Request(dir, "T.ZOO", table));
}

TEST(ZooRead, MembersAndComments) {
    ArchiveDir dir;
    // The comments test cutting at the line end, the 30-character limit, an empty line and a
    // control character.
    dir.Write("T.ZOO", Zoo({{"readme.doc", 1234, "Eleven char\n"},
                            {"gone.txt", 5, "", true},
                            {"long.c", 7, std::string(40, 'c')},
                            {"one", 1, "\n"},
                            {"ctl.h", 2,
                             "ab\x01"
                             "cd\n"}}));
    MemberTable table;
    // The deleted entry counts as well: 5, not 4.
    EXPECT_EQ(Read(dir, table), 5);
    EXPECT_TRUE(table.success);
    // Deleted entries are entered like any other.
    EXPECT_EQ(Names(table),
              (std::vector<std::string>{"README  .DOC", "GONE    .TXT", "LONG    .C  ",
                                        "ONE     .   ", "CTL     .H  "}));
    const MemberEntry& first = table.members[0];
    EXPECT_EQ(first.comment.str(), "Eleven char");  // 12 characters with the line end
    EXPECT_EQ(first.size, 1234);
    EXPECT_EQ(first.date, DosDate(1992, 2, 29));
    EXPECT_EQ(first.time, DosTime(12, 34, 56));
    EXPECT_EQ(table.members[1].comment.str(), "");
    // 40 characters are cut to the 30 a member comment holds.
    EXPECT_EQ(table.members[2].comment.str(), std::string(30, 'c'));
    EXPECT_EQ(table.members[3].comment.str(), "");
    // The cut comes at byte 0x01, before the line end.
    EXPECT_EQ(table.members[4].comment.str(), "ab");

    // An independent lister reads the same archive, the deleted entry too.
    if (testing::HaveTool("lsar")) {
        std::vector<std::string> listed;
        // lsar names are fitted through the same 13-byte field and FixedFieldName, giving the form
        // the reader stores.
        for (const std::string& name : testing::LsarNames(dir, "T.ZOO"))
            listed.push_back(FixedFieldName(testing::NameField(name)));
        EXPECT_EQ(Names(table), listed);
    }
}

TEST(ZooRead, DamagedChains) {
    ArchiveDir dir;
    const std::string two = Zoo({{"a.a", 1}, {"b.b", 2}});
    std::string badTag = two;
    // The first byte of the second entry's tag.
    badTag[34 + kEntry] = 'X';
    std::string badHeader = two;
    // The first byte of the archive header's tag, right after the 20-byte text field.
    badHeader[20] = 'X';
    const struct {
        const char* what;
        std::string bytes;
        bool success;
        std::vector<std::string> names;
    } cases[] = {
        {"closing entry", two, true, {"A       .A  ", "B       .B  "}},
        {"chain ends at the end of the file",
         Zoo({{"a.a", 1}, {"b.b", 2}}, false),
         true,
         {"A       .A  ", "B       .B  "}},
        {"closing entry cut short",
         two.substr(0, two.size() - 30),
         true,
         {"A       .A  ", "B       .B  "}},
        {"entry cut short", two.substr(0, 34 + kEntry + 30), false, {}},
        {"entry without tag", badTag, false, {}},
        {"archive header without tag", badHeader, false, {}},
        {"header only", two.substr(0, 20), false, {}},
        {"chain pointing at itself", Zoo({{"a.a", 1, "", false, 34}}), false, {}},
        {"chain pointing back", Zoo({{"a.a", 1}, {"b.b", 2, "", false, 34}}), false, {}},
        {"chain pointing past the end",
         Zoo({{"a.a", 1, "", false, 1 << 30}}),
         true,
         {"A       .A  "}},
        // An unreadable comment ends the reading; the members before it stay.
        {"comment past the end",
         Zoo({{"a.a", 1, "ok\n"}, {"b.b", 2, "lost\n", false, -1, 0x7FFFFFF0}, {"c.c", 3}}),
         true,
         {"A       .A  "}},
    };
    // Each failing case must leave the table empty, even when earlier entries were read. A chain
    // that ends at the file end, or at an unreadable comment, keeps the members read so far.
    for (const auto& c : cases) {
        dir.Write("T.ZOO", c.bytes);
        MemberTable table;
        EXPECT_EQ(Read(dir, table), static_cast<int>(c.names.size())) << c.what;
        EXPECT_EQ(table.success, c.success) << c.what;
        EXPECT_EQ(Names(table), c.names) << c.what;
    }
}

}  // namespace
}  // namespace voltary
