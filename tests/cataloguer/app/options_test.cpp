// The option text, its tokens and what each token sets.
#include "cataloguer/app/options.h"

#include <gtest/gtest.h>

namespace voltary {
namespace {

using Tokens = std::vector<std::string>;

// Space, slash and dash separate tokens, and tokens are uppercased. The equals sign is not a
// separator, so "=NS" has no separator before its text and yields nothing. Runs of separators give
// no empty tokens.
TEST(ShellOptions, Tokenizer) {
    const struct {
        const char* text;
        Tokens tokens;
    } cases[] = {
        {"", {}},
        {" A:", {"A:"}},
        {" /np-ns /co", {"NP", "NS", "CO"}},
        {" /fgameslist", {"FGAMESLIST"}},
        // Text before the first separator and empty tokens are dropped.
        {"=NS", {}},
        {"=X/NS", {"NS"}},
        {"//--  /nw//", {"NW"}},
        {" /F? /q:", {"F?", "Q:"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokenize(c.text), c.tokens) << c.text;
}

TEST(ShellOptions, TokensKeepEightyCharactersAndStopAtTwentyFour) {
    // A token keeps its first 80 characters, uppercased.
    EXPECT_EQ(Tokenize(" /" + std::string(100, 'x')), Tokens{std::string(80, 'X')});
    std::string text;
    // Builds 26 tokens, T0 to T25.
    for (int i = 0; i < 26; ++i) text += " T" + std::to_string(i);
    const Tokens tokens = Tokenize(text);
    ASSERT_EQ(tokens.size(), 24u);
    EXPECT_EQ(tokens[22], "T22");
    // From the 24th token on, separators no longer start a new one.
    EXPECT_EQ(tokens[23], "T23T24T25");
}

TEST(ShellOptions, TextComesFromTheVariableThenTheParameters) {
    // Only VOLTARY is read. VOLTARY2 and PATH are left out.
    dos::Environment environment({"PATH=/bin", "VOLTARY=/NS", "VOLTARY2=/AC"});
    // The text is "=" and the variable's value, then a space and each parameter. Its leading "="
    // comes before any separator, so tokenizing drops it.
    EXPECT_EQ(OptionText(environment, {"A:", "/np"}), "=/NS A: /np");
    EXPECT_EQ(Tokenize(OptionText(environment, {"A:", "/np"})), (Tokens{"NS", "A:", "NP"}));
    // A value that does not begin with a separator is ignored up to its first one.
    dos::Environment glued({"VOLTARY=AC/NW"});
    EXPECT_EQ(Tokenize(OptionText(glued, {})), Tokens{"NW"});
    // Without the variable, the text starts at the first space-prefixed parameter.
    EXPECT_EQ(OptionText(dos::Environment({"PATH=/bin"}), {"/ip"}), " /ip");
}

TEST(ShellOptions, EveryTokenSetsItsSetting) {
    RunSettings s;
    ASSERT_TRUE(ApplyOptions(
        {"IP", "NP", "NS", "NW", "AC", "SD", "P1", "R4", "ALIAS", "NZ", "NZC", "Q:", "FGAMESLIST"},
        s));
    EXPECT_TRUE(s.initialPause);
    EXPECT_FALSE(s.pausesOn);
    EXPECT_FALSE(s.statusIndicators);
    EXPECT_FALSE(s.sameLabelWarning);
    EXPECT_TRUE(s.autoComments);
    EXPECT_EQ(s.reportType, 1);
    EXPECT_EQ(s.printerFormat, 1);
    EXPECT_EQ(s.reportLocation, 4);
    EXPECT_TRUE(s.aliasesOn);
    EXPECT_FALSE(s.zipCommentUnextracted);
    EXPECT_FALSE(s.mainZipCommentCopy);
    EXPECT_EQ(s.catalogDrive, 'Q' - 'A');
    // A catalog name is cut to eight characters, so GAMESLIST gives GAMESLIS.
    EXPECT_EQ(s.activeCatalog, "GAMESLIS");

    // A later token overrides an earlier one.
    ASSERT_TRUE(ApplyOptions({"CO", "P2", "R5", "F?", "B:"}, s));
    // CO then P2, R5, F? and B: replace the earlier values. F? keeps ? as the catalog name.
    EXPECT_EQ(s.reportType, 2);
    EXPECT_EQ(s.printerFormat, 2);
    EXPECT_EQ(s.reportLocation, 5);
    EXPECT_EQ(s.activeCatalog, "?");
    EXPECT_EQ(s.catalogDrive, 1);
}

TEST(ShellOptions, DefaultsWithoutTokens) {
    RunSettings s;
    ASSERT_TRUE(ApplyOptions({}, s));
    // Status indicators, the same-label warning and pauses are on unless a token turns them off.
    EXPECT_TRUE(s.statusIndicators && s.sameLabelWarning && s.pausesOn);
    EXPECT_TRUE(s.zipCommentUnextracted && s.mainZipCommentCopy);
    EXPECT_FALSE(s.aliasesOn || s.autoComments || s.initialPause);
    EXPECT_EQ(s.reportLocation, 1);
    EXPECT_EQ(s.activeCatalog, "VOLTARY");
}

TEST(ShellOptions, AnythingElseIsRefused) {
    // Tokens are matched whole. P3, R0 and R6 are out of range. F needs a name, and A needs a
    // colon. AB: and 1: are not single drive letters. NZX and ALIASES only extend valid tokens. A
    // valid NS before the bad token does not rescue the result.
    for (const char* token : {"X", "F", "P3", "R0", "R6", "1:", "AB:", "A", "NZX", "ALIASES"}) {
        RunSettings s;
        EXPECT_FALSE(ApplyOptions({"NS", token}, s)) << token;
    }
}

TEST(ShellOptions, UsageNamesTheLastDrive) {
    // The letter passed in closes the drive range named in the /D: line.
    const std::vector<std::string> lines = UsageLines('F');
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[16],
              "   /D:        - Catalog files from drive D: where D: is one of [A to F].");
    EXPECT_EQ(lines[21],
              "   /NZC       - Don't copy main ZIP file comment to any uncommented entries.");
}

}  // namespace
}  // namespace voltary
