#include "common/sort_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace voltary {
namespace {

CatalogRecord Record(std::string_view name, std::string_view archive = "........",
                     std::string_view comment = "", std::uint32_t dateTime = 0) {
    CatalogRecord r;
    r.fileName.assign(name);
    r.subdirectory.assign("~UTIL        ");
    r.volumeId.assign("DISK1      ");
    r.archiveId.assign(archive);
    r.dateTime = dateTime;
    r.comment.assign(comment);
    return r;
}

using Item = std::array<std::uint8_t, kSortItemSize>;

Item ItemOf(const CatalogRecord& record, std::int16_t number = 0) {
    Item item;
    EncodeSortItem(record, number, item);
    return item;
}

bool Before(SortKey key, const CatalogRecord& a, const CatalogRecord& b) {
    return SortItemBefore(key, ItemOf(a).data(), ItemOf(b).data());
}

TEST(SortKeyText, EachKey) {
    const CatalogRecord r = Record("README  .TXT", "PKZ", "first", 609386399);
    EXPECT_EQ(SortKeyText(r, SortKey::kExtension), "TXTREADME  .TXT");
    EXPECT_EQ(SortKeyText(r, SortKey::kSubdirectory), "~UTIL        README  .TXT");
    EXPECT_EQ(SortKeyText(r, SortKey::kVolume), "DISK1      README  .TXT");
    EXPECT_EQ(SortKeyText(r, SortKey::kArchive), "PKZREADME  .TXT");
    EXPECT_EQ(SortKeyText(r, SortKey::kComment), "first" + std::string(25, ' ') + "README  .TXT");
    EXPECT_EQ(SortKeyText(r, SortKey::kDateTime), "   609386399README  .TXT");
    // The value is unsigned: the dates from 2023 on and damaged values have 10 digits.
    EXPECT_EQ(SortKeyText(Record("X", "", "", 2153300000u), SortKey::kDateTime), "  2153300000X");
    EXPECT_EQ(SortKeyText(Record("X", "", "", 0xFFFFFFFBu), SortKey::kDateTime), "  4294967291X");
    // A damaged name shorter than the 8.3 form has no extension characters.
    EXPECT_EQ(SortKeyText(Record("ABCDEFGHI"), SortKey::kExtension), "ABCDEFGHI");
    EXPECT_EQ(SortKeyText(Record("ABCDEFGHIJ"), SortKey::kExtension), "JABCDEFGHIJ");
}

TEST(SortItemBefore, Orders) {
    // The archive key is the plain concatenation: ABC+AAA sorts before AB+ZZZ.
    EXPECT_TRUE(Before(SortKey::kArchive, Record("AAA", "ABC"), Record("ZZZ", "AB")));
    EXPECT_FALSE(Before(SortKey::kArchive, Record("ZZZ", "AB"), Record("AAA", "ABC")));
    // Blank padding puts an empty comment before any comment that starts with a printable
    // character other than a blank, whatever the names.
    EXPECT_TRUE(Before(SortKey::kComment, Record("ZZZ", "", ""), Record("AAA", "", "!")));
    // ... but not before one that starts with a control character.
    EXPECT_TRUE(Before(SortKey::kComment, Record("ZZZ", "", "\x01"), Record("AAA", "", "")));
    // Right-aligned decimal text orders non-negative times as numbers.
    EXPECT_TRUE(Before(SortKey::kDateTime, Record("Z", "", "", 9), Record("A", "", "", 10)));
    // 31 December 2022 23:59:59, below 2^31, before 1 January 2023, above it.
    EXPECT_TRUE(Before(SortKey::kDateTime, Record("Z", "", "", 2141586399u),
                       Record("A", "", "", 2153300000u)));
    // Characters above 127 sort after the letters (unsigned bytes).
    EXPECT_TRUE(Before(SortKey::kExtension, Record("A       .Z  "), Record("A       .\x82  ")));
    // Equal keys: neither is before the other.
    const CatalogRecord same = Record("SAME    .TXT");
    for (const SortKey key : {SortKey::kExtension, SortKey::kSubdirectory, SortKey::kVolume,
                              SortKey::kArchive, SortKey::kComment, SortKey::kDateTime})
        EXPECT_FALSE(Before(key, same, same));
    // A proper prefix sorts first.
    EXPECT_TRUE(Before(SortKey::kVolume, Record("AB"), Record("ABC")));
}

// The order function takes shortcuts for the usual records; over all kinds of records,
// damaged ones included, it must agree with the key texts compared as unsigned bytes.
TEST(SortItemBefore, AgreesWithKeyTexts) {
    using namespace std::literals;
    std::vector<CatalogRecord> records;
    const std::string_view names[] = {"README  .TXT",       "README  .TX", "A", "",
                                      "\xe9T\x01     .ZZZ", "README  .TXT"};
    // Zero bytes, and texts that end inside or on the edge of an 8-byte word.
    const std::string_view fields[] = {"",    " ",     "~UTIL",    "\\DOS         ", "AB",
                                       "ABC", "A\x01", "\xff\xff", "A\0"sv,          "ABCDEFGH"};
    const std::string_view comments[] = {"",
                                         " ",
                                         "  x",
                                         "\x01",
                                         "abc",
                                         "abc   ",
                                         "abc\x1f",
                                         "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
                                         "abc\0"sv,
                                         "abcdefgh  i",
                                         "abcdefgh",
                                         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                                         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxx\x01"};
    const std::int32_t times[] = {0, 9, 10, 609386399, -1, -10, -2147483647 - 1, 2147483647};
    for (std::size_t i = 0; i < 10; ++i) {
        for (const std::string_view name : names) {
            CatalogRecord r = Record(name, fields[i], comments[(i * 3) % 11], times[(i * 5) % 8]);
            r.subdirectory.assign(fields[(i + 1) % 10]);
            r.volumeId.assign(fields[(i + 2) % 10]);
            records.push_back(r);
        }
    }
    for (const std::string_view comment : comments)
        records.push_back(Record("README  .TXT", "AB", comment, 5));
    // Damaged length bytes count as the capacity.
    CatalogRecord damaged = Record("README  .TXT", "ABCDEFGH", "abc");
    damaged.archiveId.length = 9;
    damaged.comment.length = 200;
    records.push_back(damaged);
    for (const SortKey key : {SortKey::kExtension, SortKey::kSubdirectory, SortKey::kVolume,
                              SortKey::kArchive, SortKey::kComment, SortKey::kDateTime}) {
        for (const CatalogRecord& a : records) {
            for (const CatalogRecord& b : records) {
                const bool expected = SortKeyText(a, key) < SortKeyText(b, key);
                ASSERT_EQ(Before(key, a, b), expected)
                    << "key " << static_cast<int>(key) << ": \"" << SortKeyText(a, key)
                    << "\" against \"" << SortKeyText(b, key) << '"';
            }
        }
    }
}

TEST(SortItem, CarriesRecordAndNumber) {
    const CatalogRecord r = Record("README  .TXT", "PKZ", "a comment", 123);
    for (const std::int16_t number : {std::int16_t{0}, std::int16_t{32767}, std::int16_t{-1}}) {
        const Item item = ItemOf(r, number);
        EXPECT_EQ(SortItemRecordNumber(item), number);
        const CatalogRecord back = SortItemRecord(item);
        EXPECT_EQ(back.fileName.view(), "README  .TXT");
        EXPECT_EQ(back.comment.view(), "a comment");
        EXPECT_EQ(back.dateTime, 123u);
    }
}

}  // namespace
}  // namespace voltary
