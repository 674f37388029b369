/*
 * Tests the catalog record filters on records that Record builds from a file name, volume id,
 * archive id and comment. The volume and archive patterns must match the whole field, with
 * wildcards and with its trailing blanks ignored. File names are matched in their padded 8.3 form,
 * and the comment search is checked for case handling.
 */
#include "common/record_filters.h"

#include <gtest/gtest.h>

namespace voltary {
namespace {

CatalogRecord Record(const char* name, const char* volume, const char* archive,
                     const char* comment) {
    CatalogRecord r;
    r.fileName.assign(name);
    r.volumeId.assign(volume);
    r.archiveId.assign(archive);
    r.comment.assign(comment);
    return r;
}

TEST(RecordFilters, Volume) {
    // The volume id is padded to 11 characters, as in the catalog.
    const CatalogRecord r = Record("A       .   ", "MY DISK    ", "........", "");
    EXPECT_TRUE(VolumeMatches(r, "MY DISK    "));
    EXPECT_TRUE(VolumeMatches(r, "MY DISK"));
    EXPECT_TRUE(VolumeMatches(r, "MY*"));
    EXPECT_TRUE(VolumeMatches(r, "*DISK"));
    EXPECT_TRUE(VolumeMatches(r, "M? DISK"));
    // "MY" fails because the pattern must cover the whole id, not just its start.
    EXPECT_FALSE(VolumeMatches(r, "MY"));
    EXPECT_FALSE(VolumeMatches(r, "MY DISK 2"));
    // Leading blanks count.
    EXPECT_FALSE(VolumeMatches(r, " MY DISK"));
}

TEST(RecordFilters, Archive) {
    // The archive id "........" marks a file outside any archive.
    const CatalogRecord file = Record("A       .   ", "D", "........", "");
    const CatalogRecord member = Record("A       .   ", "D", "PKZ", "");
    EXPECT_TRUE(ArchiveMatches(file, "........"));
    EXPECT_FALSE(ArchiveMatches(member, "........"));
    EXPECT_TRUE(ArchiveMatches(member, "PK?"));
    EXPECT_FALSE(ArchiveMatches(member, "PK"));
}

TEST(RecordFilters, Wildcard) {
    EXPECT_TRUE(WildcardMatches(Record("DOC     .TXT", "D", "", ""), "DOC.*"));
    EXPECT_TRUE(WildcardMatches(Record("DOC     .   ", "D", "", ""), "DOC.*"));
    EXPECT_FALSE(WildcardMatches(Record("DOCS    .TXT", "D", "", ""), "DOC.*"));
    EXPECT_TRUE(WildcardMatches(Record("README  .TXT", "D", "", ""), "*.*"));
}

TEST(RecordFilters, CommentIsCaseBlindForLettersOnly) {
    // The comment ends in the bytes 0x82 and 0xE9, which are not ASCII letters.
    const CatalogRecord r = Record("A", "D", "", "Hello World \x82t\xe9");
    EXPECT_TRUE(CommentContains(r, "WORLD"));
    EXPECT_TRUE(CommentContains(r, "O W"));
    // A lower-case pattern fails, so only the comment is upper-cased, not the pattern.
    EXPECT_FALSE(CommentContains(r, "world"));
    // An empty pattern matches nothing, even an empty comment.
    EXPECT_FALSE(CommentContains(r, ""));
    EXPECT_FALSE(CommentContains(Record("A", "D", "", ""), ""));
    EXPECT_EQ(UpperComment(r), "HELLO WORLD \x82T\xe9");
}

}  // namespace
}  // namespace voltary
