/*
 * Tests the automatic comments. ZipCommentSearch takes a ZIP file's own comment from its end
 * record. ZipCommentsApply hands that comment to the file's entry and its members.
 * GifResolutionRead turns a GIF87a screen descriptor into width x height x colours text. Each
 * reader writes into a 30-character LpText preset to "untouched", so a case that finds nothing
 * shows the reader left it alone. A RowLog records what each reader showed on the message row and
 * how often it cleared it.
 */
#include "cataloguer/engine/automatic_comments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive_test_support.h"

namespace voltary {
namespace {

using testing::ArchiveDir;
using testing::Bytes;

// What the scan's message row saw.
struct RowLog {
    // Column and text of every show call, in order.
    std::vector<std::pair<int, std::string>> shown;
    // Number of clear calls.
    int cleared = 0;
    // The callbacks capture this log, so the log must outlive any use of the returned row.
    MessageRow Row() {
        return {[this](int column, std::string_view text) { shown.emplace_back(column, text); },
                [this] { ++cleared; }};
    }
};

// Builds a ZIP end-of-central-directory record. After the signature, all counts and offsets are
// zero, and the comment length and comment follow. That makes 22 bytes before the comment.
std::string End(const std::string& comment) {
    Bytes b;
    b.U32(0x06054b50).U16(0).U16(0).U16(0).U16(0).U32(0).U32(0);
    return b.U16(static_cast<unsigned>(comment.size())).Raw(comment).Str();
}

// `padded` is the name in fixed "NAME    .EXT" form. The function uses its own log when the caller
// passes none.
std::string Search(ArchiveDir& dir, const std::string& padded, bool on = true,
                   RowLog* log = nullptr) {
    RowLog own;
    LpText<30> comment;
    comment.assign("untouched");
    ZipCommentSearch(dir.Dos(), padded, on, (log ? log : &own)->Row(), comment);
    return comment.str();
}

TEST(ZipCommentSearch, FindsTheArchiveComment) {
    ArchiveDir dir;
    const std::string forty = "0123456789012345678901234567890123456789";
    const struct {
        const char* what;
        std::string bytes;
        std::string comment;
    } cases[] = {
        {"short comment", std::string(1000, 'd') + End("Hello"), "Hello"},
        {"40 characters", End(forty), forty.substr(0, 30)},
        {"line end first", End("\r\nrest"), ""},
        {"no comment", End(""), ""},
        {"no end record", std::string(5000, 'd'), "untouched"},
        {"record cut short", End("Hello").substr(0, 15), "untouched"},
        {"comment cut short", End("Hello").substr(0, 24), "untouched"},
        {"empty file", "", "untouched"},
        // Windows step back 252 bytes and overlap by 4: a signature across a step is found.
        {"signature across windows", End("straddle") + std::string(252 - 22 - 8 + 2, 'd'),
         "straddle"},
    };
    // A comment stops at its first line end and is held to 30 characters. A record of 15 bytes, or
    // one whose comment runs past the file's end (24 of 27 bytes), leaves the comment untouched.
    for (const auto& c : cases) {
        dir.Write("ARCH.ZIP", c.bytes);
        EXPECT_EQ(Search(dir, "ARCH    .ZIP"), c.comment) << c.what;
    }
    // zip -z takes the comment from standard input. The trailing newline from echo is dropped
    // because the comment stops at the line end.
    if (testing::HaveTool("zip")) {
        dir.Write("f.txt", "x");
        ASSERT_EQ(
            dir.Run("rm ARCH.ZIP; zip -q ARCH.ZIP f.txt && echo 'Made by zip' | zip -qz ARCH.ZIP"),
            0);
        EXPECT_EQ(Search(dir, "ARCH    .ZIP"), "Made by zip");
    }
}

// Nothing is read when searching is off, or when the extension is not ZIP, even with a valid
// record present.
TEST(ZipCommentSearch, OnlyForZipFilesWhenSwitchedOn) {
    ArchiveDir dir;
    dir.Write("ARCH.ZIP", End("Hello"));
    dir.Write("ARCH.ZOO", End("Hello"));
    EXPECT_EQ(Search(dir, "ARCH    .ZIP", false), "untouched");
    EXPECT_EQ(Search(dir, "ARCH    .ZOO"), "untouched");

    RowLog log;
    EXPECT_EQ(Search(dir, "ARCH    .ZIP", true, &log), "Hello");
    // Centred on row 10, then overwritten with blanks of its width.
    const std::string message = "Searching For ZIP File Comment In ARCH";
    ASSERT_EQ(log.shown.size(), 2u);
    // The message is 34 fixed characters plus the 4 of ARCH, so its column is (78 - 38) / 2 + 1 =
    // 21.
    EXPECT_EQ(log.shown[0], std::make_pair((78 - (4 + 34)) / 2 + 1, message));
    // Removal is done by showing blanks of the same width at the same column.
    EXPECT_EQ(log.shown[1], std::make_pair(log.shown[0].first, std::string(message.size(), ' ')));
}

TEST(ZipCommentsApply, MainCommentGoesToFileAndMembers) {
    LpText<30> main;
    main.assign("archive comment");
    auto tableOf = [] {
        MemberTable table;
        table.count = 2;
        table.members[0].comment.assign("own");
        return table;
    };
    LpText<30> entry;
    MemberTable table = tableOf();
    // Member 0 keeps its own comment, while member 1, which has none, receives the main one.
    ZipCommentsApply(main, &entry, table, true);
    EXPECT_EQ(entry.str(), "archive comment");
    EXPECT_EQ(table.members[0].comment.str(), "own");
    EXPECT_EQ(table.members[1].comment.str(), "archive comment");

    table = tableOf();
    entry.assign("typed");
    // With the last argument false, member 1 stays empty here, and also in the next case with a
    // non-empty main comment.
    ZipCommentsApply(LpText<30>{}, &entry, table, false);
    EXPECT_EQ(entry.str(), "");  // an empty main comment empties the file's own
    EXPECT_EQ(table.members[1].comment.str(), "");

    table = tableOf();
    ZipCommentsApply(main, nullptr, table, false);  // the ZIP file itself did not match
    EXPECT_EQ(table.members[1].comment.str(), "");

    table = tableOf();
    // A count of 0 leaves even the file's entry as it was.
    table.count = 0;  // nothing was read: nothing changes
    entry.assign("kept");
    ZipCommentsApply(main, &entry, table, true);
    EXPECT_EQ(entry.str(), "kept");
}

// Signature, width, height, flags, then two further bytes. Colours are 2 to the power of (flags &
// 7) + 1: 0xF7 gives 256, 0x83 gives 16 and 0 gives 2.
std::string Gif(const std::string& signature, unsigned width, unsigned height, unsigned flags) {
    Bytes b;
    return b.Raw(signature).U16(width).U16(height).U8(flags).U8(0).U8(0).Str();
}

TEST(GifResolutionRead, ResolutionOfGif87aPictures) {
    ArchiveDir dir;
    const struct {
        const char* what;
        std::string bytes;
        std::string comment;
    } cases[] = {
        {"320x200 in 256 colours", Gif("GIF87a", 320, 200, 0xF7), "320x200x256"},
        {"640x480 in 16 colours", Gif("GIF87a", 640, 480, 0x83), "640x480x16"},
        {"largest", Gif("GIF87a", 65535, 65535, 0), "65535x65535x2"},
        {"GIF89a", Gif("GIF89a", 320, 200, 0xF7), "untouched"},
        {"cut short", Gif("GIF87a", 320, 200, 0xF7).substr(0, 10), "untouched"},
        {"not a picture", "hello world", "untouched"},
    };
    for (const auto& c : cases) {
        dir.Write("PIC.GIF", c.bytes);
        LpText<30> comment;
        comment.assign("untouched");
        RowLog log;
        GifResolutionRead(dir.Dos(), "PIC     .GIF", true, log.Row(), comment);
        EXPECT_EQ(comment.str(), c.comment) << c.what;
        // Every case, rejected headers included, shows one message and clears it once.
        ASSERT_EQ(log.shown.size(), 1u);
        EXPECT_EQ(log.shown[0].second, "Getting GIF File Resolution For PIC");
        // (78 - 35) / 2 + 1 rounds down to 22.
        EXPECT_EQ(log.shown[0].first, (78 - (3 + 32)) / 2 + 1);
        EXPECT_EQ(log.cleared, 1);
    }
    LpText<30> comment;
    // Searching switched off and a missing file both leave the comment empty.
    GifResolutionRead(dir.Dos(), "PIC     .GIF", false, RowLog().Row(), comment);
    GifResolutionRead(dir.Dos(), "MISSING .GIF", true, RowLog().Row(), comment);
    EXPECT_EQ(comment.length, 0);
}

}  // namespace
}  // namespace voltary
