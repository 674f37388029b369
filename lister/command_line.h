#pragma once

#include <string>
#include <vector>

namespace volview {

enum class Report {
    kNone,
    kSummary,
    kVolume,
    kArchive,
    kWildcard,
    kComment,
    kEverything,
    kUnique,
    kDuplicates
};

// What the command line asks for.
struct ListerOptions {
    std::string catalogName = "VOLTARY";  // at most 8 characters
    Report report = Report::kNone;        // the option given last wins
    int everythingKey = 0;                // E0 to E6
    std::string value;                    // of /V, /A, /W or /C, upper case
    int printerFormat = 0;
    bool useSize = false;  // file sizes take part in the unique and duplicate reports
};

enum class ParseResult { kRun, kUsage, kNothingToDo };

// The arguments are joined, each after a blank, and cut at every "/" into at most 24
// options (the text before the first "/" is ignored); each option is upper-cased and loses
// its trailing blanks. No arguments, or an option that is none of the known ones, gives
// kUsage; no "/" or no report chosen gives kNothingToDo.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments, ListerOptions& options);

}  // namespace volview
