#include "common/pattern_match.h"

#include <gtest/gtest.h>

namespace voltary {
namespace {

TEST(PatternMatch, Cases) {
    const struct {
        const char *text, *pattern;
        bool match;
    } cases[] = {
        {"README", "READ*", true},
        {"READ", "READ*", true},
        {"REA", "READ*", false},
        {"README", "*ME", true},
        {"ME", "*ME", true},
        {"READ", "R?AD*", true},
        {"RAD", "R?AD*", false},
        {"AB", "A*B", true},
        {"AXXB", "A*B", true},
        {"A", "A*B", false},
        {"XXEADYY", "*EAD*", true},
        {"EAD", "*EAD*", true},
        {"EA", "*EAD*", false},
        {"AB", "A*X*B", true},  // the middle part is ignored, as in A*B
        {"AQQB", "A*X*B", true},
        {"AXB", "A*X*C", false},
        // Start and end are checked separately, so they may overlap.
        {"AB", "AB*B", true},
        // The contains form takes "?" literally.
        {"ABC", "*?*", false},
        {"A?C", "*?*", true},
        {"", "", true},
        {"A", "", false},
        {"", "*", true},
        {"ANY", "**", true},
        {"", "A*", false},
        {"RE", "RE?", false},
        {"ABC", "ABC", true},
        {"ABCD", "ABC", false},
        // Matches from the front and from the back, but is longer.
        {"ABAB", "AB", false},
        {"ABC", "abc", false},
        // Both are cut to 12 characters.
        {"ABCDEFGHIJKLXYZ", "ABCDEFGHIJKLMNO", true},
        {"ABCDEFGHIJKLMN", "*MN", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatternMatch(c.text, c.pattern), c.match)
            << '"' << c.text << "\" against \"" << c.pattern << '"';
}

TEST(FileNameMatch, Cases) {
    const struct {
        const char *fileName, *filespec;
        bool match;
    } cases[] = {
        {"README  .TXT", "READ*.T?T", true},
        {"README  .TXT", "*.*", true},
        {"DOC     .TXT", "DOC.*", true},
        {"DOC     .   ", "DOC.*", true},
        {"DOCS    .TXT", "DOC.*", false},
        {"ABAB    .TXT", "AB.TXT", false},
        {"README  .TXT", "README.", false},  // an empty extension part wants no extension
        {"README  .   ", "README.", true},
        // Without a point the whole filespec is used for both halves.
        {"README  .EXE", "*E*", true},
        {"README  .TXT", "*E*", false},
        {"ABCDEFGH.IJK", "ABCDEFGHIJK", false},
        {"ABC     .ABC", "ABC", true},
        {"AB\xFF\xFF    .TX\xFF", "AB.TX", true},  // trailing 255 bytes do not count
        {"A       .B  ", "A.B.C", false},          // split at the first point: "A" and "B.C"
        {"A       .B.C", "A.B.C", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameMatch(c.fileName, c.filespec), c.match)
            << '"' << c.fileName << "\" against \"" << c.filespec << '"';
}

}  // namespace
}  // namespace voltary
