/*
 * Turns the VOLTARY environment value and the command-line parameters into run settings.
 * OptionText joins the two into one text, Tokenize cuts it into upper-case tokens, and
 * ApplyOptions applies the tokens in order. The environment text comes first, so a command-line
 * option applied later overrides it. UsageLines gives the DOS usage text shown when a token is no
 * option.
 */
#include "cataloguer/app/options.h"

#include <map>

namespace voltary {
namespace {

constexpr std::size_t kMaxTokens = 24;
constexpr std::size_t kMaxTokenLength = 80;

// The dash counts as a separator, so "-NS" and "/NS" give the same token.
bool IsSeparator(char ch) {
    return ch == ' ' || ch == '-' || ch == '/';
}

// Only ASCII a to z change; every other byte stays as it is.
char Upper(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

}  // namespace

std::string OptionText(const dos::Environment& environment,
                       const std::vector<std::string>& parameters) {
    std::string text;
    constexpr std::string_view kName = "VOLTARY";
    for (const std::string& entry : environment.Entries()) {
        // Matches by prefix only, and only the first such entry counts. For "VOLTARY=/NS" the text
        // is "=/NS"; the "=" falls in Tokenize's discarded first slot.
        if (entry.compare(0, kName.size(), kName) == 0) {
            text = entry.substr(kName.size());
            break;
        }
    }
    // The leading blank makes each parameter start a token even without a slash, so "A:" on the
    // command line still becomes the token "A:".
    for (const std::string& parameter : parameters) text += " " + parameter;
    return text;
}

std::vector<std::string> Tokenize(std::string_view text) {
    // Slot 0 collects what comes before the first separator and is thrown away.
    std::vector<std::string> slots(1);
    // For "=/fgames//ns" the slots are "=", "FGAMES", "" and "NS". The tokens are FGAMES and NS.
    for (char ch : text) {
        if (IsSeparator(ch)) {
            // Once 24 tokens have been opened, further characters run on into the last one, up to
            // its length limit.
            if (slots.size() <= kMaxTokens) slots.emplace_back();
            continue;
        }
        // Characters past the 80th of a token are dropped.
        if (slots.back().size() < kMaxTokenLength) slots.back() += Upper(ch);
    }
    std::vector<std::string> tokens;
    for (std::size_t i = 1; i < slots.size(); ++i) {
        if (!slots[i].empty()) tokens.push_back(slots[i]);
    }
    return tokens;
}

bool ApplyOptions(const std::vector<std::string>& tokens, RunSettings& s) {
    using Setter = void (*)(RunSettings&);
    // Built once on first call; the exact lookup comes before the drive and catalog rules, so
    // "NZC" is a switch and not a catalog name.
    static const std::map<std::string, Setter> kSwitches = {
        {"IP", [](RunSettings& r) { r.initialPause = true; }},
        {"NP", [](RunSettings& r) { r.pausesOn = false; }},
        {"NS", [](RunSettings& r) { r.statusIndicators = false; }},
        {"NW", [](RunSettings& r) { r.sameLabelWarning = false; }},
        {"AC", [](RunSettings& r) { r.autoComments = true; }},
        {"SD", [](RunSettings& r) { r.reportType = 1; }},
        {"CO", [](RunSettings& r) { r.reportType = 2; }},
        {"P0", [](RunSettings& r) { r.printerFormat = 0; }},
        {"P1", [](RunSettings& r) { r.printerFormat = 1; }},
        {"P2", [](RunSettings& r) { r.printerFormat = 2; }},
        {"R1", [](RunSettings& r) { r.reportLocation = 1; }},
        {"R2", [](RunSettings& r) { r.reportLocation = 2; }},
        {"R3", [](RunSettings& r) { r.reportLocation = 3; }},
        {"R4", [](RunSettings& r) { r.reportLocation = 4; }},
        {"R5", [](RunSettings& r) { r.reportLocation = 5; }},
        {"ALIAS", [](RunSettings& r) { r.aliasesOn = true; }},
        {"NZ", [](RunSettings& r) { r.zipCommentUnextracted = false; }},
        {"NZC", [](RunSettings& r) { r.mainZipCommentCopy = false; }},
    };
    for (const std::string& token : tokens) {
        if (const auto found = kSwitches.find(token); found != kSwitches.end()) {
            found->second(s);
        } else if (token.size() == 2 && token[1] == ':' && token[0] >= 'A' && token[0] <= 'Z') {
            s.catalogDrive = token[0] - 'A';
        } else if (token.size() >= 2 && token[0] == 'F') {
            s.activeCatalog = token.substr(1, 8);
        } else {
            return false;
        }
    }
    return true;
}

// The /D: line shows the machine's own range, for example "[A to D]".
std::vector<std::string> UsageLines(char lastDriveLetter) {
    return {
        "",
        "Usage:  VOLTARY parameters (each can be separated by a slash, dash, or space)",
        "",
        "   /NP        - Supress the pause after cataloging/un-cataloging.",
        "                or before reading a disk (except where necessary).",
        "   /NW        - Supress the warning given when you catalog a disk with",
        "                the same label as one already in the catalog.",
        "   /NS        - Supress status indicators (This speeds up processing time).",
        "   /AC        - Autocomments: Enables you to enter file comments on the fly.",
        "   /Ffilename - Use this file for the catalog (Default is VOLTARY).",
        "   /SD        - Set default report type to show sub-directories.",
        "   /CO        - Set default report type to show file comments.",
        "   /Px        - Set printer output format to report type x, where x is:",
        "                0: Files+Stats     1: Files+Comments    2: Files+Stats+Comments",
        "   /Rx        - Set report location to x, where x is: 1 - Screen (Default)",
        "                2 - LPT1  3 - LPT2  4 - Disk File  5 - ASK ME (See Manual)",
        "   /D:        - Catalog files from drive D: where D: is one of [A to " +
            std::string(1, lastDriveLetter) + "].",
        "   /IP        - (Initial Pause) Pause when program started for insertion of",
        "                disk containing (or to contain) the catalog files.",
        "   /ALIAS     - Allow overriding of the physical disk label.",
        "   /NZ        - Don't extract ZIP file comment unless extracting files from it.",
        "   /NZC       - Don't copy main ZIP file comment to any uncommented entries.",
        "",
        "Eg.  VOLTARY /FGAMES/NS/AC/CO/P2/ALIAS/NZ/NZC/B:      or       VOLTARY A:",
    };
}

}  // namespace voltary
