/*
 * Checks the fixed-layout catalog and summary records against bytes built by hand at known
 * offsets. It covers decoding, re-encoding so that every byte survives, agreement between the
 * one-copy and field-by-field decoders, and the key order CompareCatalogKey gives over file name,
 * volume, subdirectory and archive. Each text field is a length byte followed by fixed room. The
 * tests fill the room past the counted characters with 0xEE or 0xAB, so a round trip that dropped
 * or zeroed those bytes fails. CompareText is checked as an unsigned, prefix-first byte
 * comparison.
 */
#include "common/catalog_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "common/summary_record.h"

namespace voltary {
namespace {

// Copies only the characters, with no length byte and no terminator; callers write the length byte
// themselves.
void PutBytes(std::uint8_t* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
}

// A record written byte by byte at the documented offsets, with stale bytes behind the
// counted characters of the comment.
CatalogRecordBytes HandMadeRecord() {
    CatalogRecordBytes b;
    // 0xEE marks every byte not set below, so RoundTripKeepsEveryByte can show that such bytes
    // come back unchanged.
    b.fill(0xEE);
    b[0] = 12;
    PutBytes(&b[1], "README  .TXT");
    b[13] = 13;
    PutBytes(&b[14], "\\DOS         ");
    b[27] = 11;
    PutBytes(&b[28], "DISK1      ");
    b[39] = 5;
    PutBytes(&b[40], "TOOLS");  // bytes 45-47 stay 0xEE
    // Both four-byte fields are little-endian: size reads as 0x84030201, whose top bit makes the
    // signed fileSize negative, and date reads as 0x24527F9F, which is 609386399.
    const std::uint8_t size[] = {0x01, 0x02, 0x03, 0x84}, date[] = {0x9F, 0x7F, 0x52, 0x24};
    std::memcpy(&b[48], size, 4);
    std::memcpy(&b[52], date, 4);
    // Byte 56 is attr, byte 57 is the comment's length byte and the comment's characters start at
    // byte 58.
    b[56] = kKindZip;
    b[57] = 5;
    PutBytes(&b[58], "hello");
    return b;
}

TEST(CatalogRecord, DecodesTheDocumentedOffsets) {
    const CatalogRecordBytes bytes = HandMadeRecord();
    const CatalogRecord r = DecodeCatalogRecord(bytes);
    EXPECT_EQ(r.fileName.view(), "README  .TXT");
    EXPECT_EQ(r.subdirectory.view(), "\\DOS         ");
    EXPECT_EQ(r.volumeId.view(), "DISK1      ");
    EXPECT_EQ(r.archiveId.view(), "TOOLS");
    // The archive field holds a name rather than kNoArchive, which is what the encode test shows
    // makes IsMember false.
    EXPECT_TRUE(r.IsMember());
    EXPECT_EQ(r.fileSize, static_cast<std::int32_t>(0x84030201u));
    EXPECT_EQ(r.dateTime, 609386399u);
    EXPECT_EQ(r.attr, kKindZip);
    EXPECT_EQ(r.comment.view(), "hello");
}

TEST(CatalogRecord, RoundTripKeepsEveryByte) {
    CatalogRecordBytes bytes = HandMadeRecord();
    bytes[0] = 200;  // damaged length byte: counts as 12 and survives a rewrite
    const CatalogRecord r = DecodeCatalogRecord(bytes);
    EXPECT_EQ(r.fileName.view(), "README  .TXT");
    CatalogRecordBytes again;
    again.fill(0);
    EncodeCatalogRecord(r, again);
    // Comparing the whole array shows that the length byte 200, the 0xEE padding and the comment
    // tail all came back from the decoded record.
    EXPECT_EQ(again, bytes);
}

// The one-copy decoding of the read passes and the field by field one agree on any bytes,
// damaged lengths included.
TEST(CatalogRecord, BothDecodingsAgree) {
    // The seed is fixed, so a failing round, which the assertions print, can be reproduced.
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        CatalogRecordBytes bytes{};
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        CatalogRecord copied, fields;
        DecodeCatalogRecord(bytes, copied);
        DecodeCatalogRecordFields(bytes, fields);
        CatalogRecordBytes a{}, b{};
        EncodeCatalogRecord(copied, a);
        EncodeCatalogRecord(fields, b);
        // Re-encoding must give back the random input exactly, which covers length bytes larger
        // than their field's room and the bytes behind every counted text.
        ASSERT_EQ(a, bytes) << round;
        ASSERT_EQ(b, bytes) << round;
        ASSERT_EQ(copied.fileSize, fields.fileSize);
        ASSERT_EQ(copied.dateTime, fields.dateTime);
    }
}

TEST(CatalogRecord, EncodesFieldsLittleEndianAtTheirOffsets) {
    CatalogRecord r;
    r.fileName.assign("A       .B  ");
    // The checks below show kNoArchive encodes as length 8 with a dot at both ends of the
    // eight-byte field.
    r.archiveId.assign(kNoArchive);
    // -2 in two's complement is FE FF FF FF, written low byte first.
    r.fileSize = -2;
    r.dateTime = 0x01020304;
    r.attr = 0x21;
    r.comment.assign("x");
    EXPECT_FALSE(r.IsMember());
    CatalogRecordBytes b;
    EncodeCatalogRecord(r, b);
    EXPECT_EQ(b[0], 12);
    EXPECT_EQ(b[1], 'A');
    EXPECT_EQ(b[39], 8);
    EXPECT_EQ(b[40], '.');
    EXPECT_EQ(b[47], '.');
    EXPECT_EQ((std::array<std::uint8_t, 4>{b[48], b[49], b[50], b[51]}),
              (std::array<std::uint8_t, 4>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ((std::array<std::uint8_t, 4>{b[52], b[53], b[54], b[55]}),
              (std::array<std::uint8_t, 4>{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(b[56], 0x21);
    EXPECT_EQ(b[57], 1);
    EXPECT_EQ(b[58], 'x');
}

// Sets only the four key fields; the names, volumes and directories in the cases each fill their
// field's room exactly.
CatalogRecord Keyed(std::string_view name, std::string_view volume, std::string_view dir,
                    std::string_view archive) {
    CatalogRecord r;
    r.fileName.assign(name);
    r.volumeId.assign(volume);
    r.subdirectory.assign(dir);
    r.archiveId.assign(archive);
    return r;
}

TEST(CatalogRecord, KeyOrdersByNameVolumeDirectoryArchive) {
    const std::string_view root = "\\            ";
    struct Case {
        CatalogRecord a, b;
        int sign;
    };
    // '~' (0x7E) sorts after '\\' (0x5C), and '.' (0x2E) sorts before 'A', which decides the
    // no-archive case against "ABC".
    const Case cases[] = {
        // The file name decides before the volume.
        {Keyed("A       .TXT", "ZZZ        ", root, "........"),
         Keyed("B       .TXT", "AAA        ", root, "........"), -1},
        // Bytes above 127 sort after ASCII letters.
        {Keyed("\x80       .TXT", "V          ", root, "........"),
         Keyed("Z       .TXT", "V          ", root, "........"), 1},
        {Keyed("A       .TXT", "V2         ", root, "........"),
         Keyed("A       .TXT", "V1         ", root, "........"), 1},
        {Keyed("A       .TXT", "V          ", "~UTIL        ", "........"),
         Keyed("A       .TXT", "V          ", "\\DOS         ", "........"), 1},
        // Each part decides before the ones after it.
        {Keyed("A       .TXT", "V1         ", "~UTIL        ", "ZIP"),
         Keyed("A       .TXT", "V2         ", "\\DOS         ", "ARC"), -1},
        {Keyed("A       .TXT", "V          ", "\\DOS         ", "ZIP"),
         Keyed("A       .TXT", "V          ", "~UTIL        ", "ARC"), -1},
        // The archive text is as stored: a proper prefix sorts first.
        {Keyed("A       .TXT", "V          ", root, "ABC"),
         Keyed("A       .TXT", "V          ", root, "ABCD"), -1},
        {Keyed("A       .TXT", "V          ", root, "........"),
         Keyed("A       .TXT", "V          ", root, "ABC"), -1},
        {Keyed("A       .TXT", "V          ", root, "ABC"),
         Keyed("A       .TXT", "V          ", root, "ABC"), 0},
    };
    // Each pair is compared both ways, so the key must also be antisymmetric; only the sign of
    // each result is checked.
    for (const Case& c : cases) {
        const int ab = CompareCatalogKey(c.a, c.b), ba = CompareCatalogKey(c.b, c.a);
        EXPECT_EQ((ab > 0) - (ab < 0), c.sign) << c.a.fileName.str() << c.a.archiveId.str();
        EXPECT_EQ((ba > 0) - (ba < 0), -c.sign) << c.a.fileName.str() << c.a.archiveId.str();
    }
}

TEST(CatalogRecord, KeyOfDamagedLengthsStaysInsideTheRecord) {
    CatalogRecord a = Keyed("A       .TXT", "V          ", "\\            ", "ABCDEFGH");
    CatalogRecord b = a;
    // The four values fill their fields exactly (12, 11, 13 and 8 characters), so equality with b
    // means a length of 255 is read as at most the field's room.
    a.fileName.length = a.volumeId.length = a.subdirectory.length = a.archiveId.length = 255;
    EXPECT_EQ(CompareCatalogKey(a, b), 0);
}

TEST(CompareText, UnsignedBytesAndPrefixFirst) {
    EXPECT_LT(CompareText("AB", "ABC"), 0);
    // 0xE1 sorts above 'z' only as an unsigned byte; a signed char comparison would put it first.
    EXPECT_GT(CompareText("\xE1", "z"), 0);
    EXPECT_EQ(CompareText("", ""), 0);
    // The empty text is a prefix of every other text and so sorts first.
    EXPECT_LT(CompareText("", "A"), 0);
}

TEST(SummaryRecord, DecodesAndRoundTripsTheDocumentedOffsets) {
    std::array<std::uint8_t, kSummaryRecordSize> b;
    b.fill(0xAB);
    // The label is counted at byte 0 with eleven bytes of room behind it; the numbers follow from
    // byte 12, little-endian, and the file count at byte 24 is the only two-byte field.
    b[0] = 5;
    PutBytes(&b[1], "DISK1");                                    // bytes 6-11 keep their stale 0xAB
    const std::uint8_t date[] = {0x00, 0x10, 0x05, 0x1E};        // 503,648,256
    const std::uint8_t disk[] = {0x00, 0x3E, 0x16, 0x00};        // 1,457,664
    const std::uint8_t used[] = {0x01, 0x00, 0x00, 0x80};        // -2,147,483,647
    const std::uint8_t count[] = {0xFF, 0xFF};                   // -1
    const std::uint8_t free_bytes[] = {0x00, 0x04, 0x00, 0x00};  // 1,024
    std::memcpy(&b[12], date, 4);
    std::memcpy(&b[16], disk, 4);
    std::memcpy(&b[20], used, 4);
    std::memcpy(&b[24], count, 2);
    std::memcpy(&b[26], free_bytes, 4);

    const SummaryRecord r = DecodeSummaryRecord(b);
    EXPECT_EQ(r.label.view(), "DISK1");
    EXPECT_EQ(r.dateCatalogued, 503648256u);
    EXPECT_EQ(r.diskSize, 1457664);
    EXPECT_EQ(r.spaceUsed, -2147483647);
    EXPECT_EQ(r.fileCount, -1);
    EXPECT_EQ(r.freeBytes, 1024);

    std::array<std::uint8_t, kSummaryRecordSize> again;
    again.fill(0);
    EncodeSummaryRecord(r, again);
    // The stale 0xAB label bytes and every field must survive decode and encode unchanged.
    EXPECT_EQ(again, b);
}

}  // namespace
}  // namespace voltary
