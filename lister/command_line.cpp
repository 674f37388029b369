#include "lister/command_line.h"

#include <string_view>

#include "common/text_forms.h"

namespace volview {
namespace {

constexpr std::size_t kMaxOptions = 24;

// The options between the slashes; after the last allowed "/" further slashes are dropped
// and their text runs on into the last option.
std::vector<std::string> SplitOptions(std::string_view text) {
    std::vector<std::string> options;
    for (const char c : text) {
        if (c == '/') {
            if (options.size() < kMaxOptions) options.emplace_back();
        } else if (!options.empty()) {
            options.back() += c;
        }
    }
    for (std::string& option : options) {
        voltary::UpperCase(option);
        while (!option.empty() && option.back() == ' ') option.pop_back();
    }
    return options;
}

// The characters from the second on, without double quotes, cut to `limit`.
std::string ValueOf(std::string_view option, std::size_t limit) {
    std::string value;
    for (const char c : option.substr(1))
        if (c != '"') value += c;
    return value.substr(0, limit);
}

// False for an option that is none of the known ones.
bool ApplyOption(const std::string& option, ListerOptions& options) {
    auto choose = [&](Report report, std::size_t limit) {
        options.report = report;
        options.value = ValueOf(option, limit);
        return true;
    };
    // The order of the tests matters: anything that begins with V, A, W or C is taken as
    // that report, so VOL2 selects the volume OL2.
    if (option.empty()) return true;
    if (option[0] == 'F' && option.size() > 1) {
        options.catalogName = ValueOf(option, 8);
        return true;
    }
    if (option == "S") {
        options.report = Report::kSummary;
        return true;
    }
    if (option[0] == 'V') return choose(Report::kVolume, 11);
    if (option[0] == 'A') return choose(Report::kArchive, 8);
    if (option[0] == 'W') return choose(Report::kWildcard, 12);
    if (option[0] == 'C') return choose(Report::kComment, 30);
    if (option.size() == 2 && option[0] == 'P' && option[1] >= '0' && option[1] <= '2') {
        options.printerFormat = option[1] - '0';
        return true;
    }
    if (option.size() == 2 && option[0] == 'E' && option[1] >= '0' && option[1] <= '6') {
        options.report = Report::kEverything;
        options.everythingKey = option[1] - '0';
        return true;
    }
    if (option == "U") {
        options.report = Report::kUnique;
        return true;
    }
    if (option == "D") {
        options.report = Report::kDuplicates;
        return true;
    }
    if (option == "SIZE") {
        options.useSize = true;
        return true;
    }
    return false;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments, ListerOptions& options) {
    if (arguments.empty()) return ParseResult::kUsage;
    std::string text;
    for (const std::string& argument : arguments) text += " " + argument;
    if (text.find('/') == std::string::npos) return ParseResult::kNothingToDo;
    for (const std::string& option : SplitOptions(text))
        if (!ApplyOption(option, options)) return ParseResult::kUsage;
    return options.report == Report::kNone ? ParseResult::kNothingToDo : ParseResult::kRun;
}

}  // namespace volview
