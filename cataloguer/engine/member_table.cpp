/*
 * Shapes member fields for the catalog, packs calendar times into DOS dates and times, and clamps
 * sizes. MemberCollector fills a MemberTable: the constructor resets count and success, Offer
 * writes each member at slot count and keeps it only if the name matches the filespec, and Finish
 * or FinishKeeping ends the reading by setting success.
 */
#include "cataloguer/engine/member_table.h"

#include <algorithm>
#include <limits>

#include "common/pattern_match.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

constexpr std::size_t kMaxFieldName = 12;
constexpr std::size_t kMaxPathName = 255;

}  // namespace

std::string FixedFieldName(std::span<const std::uint8_t> field) {
    std::string gathered;
    for (std::size_t i = 0; i < field.size() && i < kMaxFieldName && field[i] != 0; ++i) {
        char c = static_cast<char>(field[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // At a "." the base gathered so far is fitted to 8, so the extension starts at the ninth
        // character.
        if (c == '.') gathered = Fit(gathered, 8);
        gathered += c;
    }
    // A short name with no "." gets its base fitted and a "." added before the final fit to 12.
    if (gathered.size() < 9) gathered = Fit(gathered, 8) + ".";
    return Fit(gathered, 12);
}

std::string PathName(std::string_view path) {
    path = path.substr(0, kMaxPathName);
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const std::size_t dot = path.find('.');
    // With no ".", four characters of extension are appended to match the 8 + 4 shape.
    if (dot == std::string_view::npos) return Fit(path, 8) + ".   ";
    return Fit(path.substr(0, dot), 8) + Fit(path.substr(dot), 4);
}

std::string CleanComment(std::string_view text) {
    const auto bad = std::find_if(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 32 || u == 127;
    });
    return std::string(text.begin(), bad);
}

std::uint16_t DosDateOf(const CalendarTime& t) {
    if (t.year < 1980) return 1 * 32 + 1;
    // 127 * 512 + 12 * 32 + 31 = 65439.
    if (t.year > 2107) return 127 * 512 + 12 * 32 + 31;
    // 15 March 2024 gives 44 * 512 + 3 * 32 + 15 = 22639.
    return static_cast<std::uint16_t>((t.year - 1980) * 512 + t.month * 32 + t.day);
}

std::uint16_t DosTimeOf(const CalendarTime& t) {
    // 13:45:30 gives 26624 + 1440 + 15 = 28079, with seconds halved.
    return static_cast<std::uint16_t>(t.hour * 2048 + t.minute * 32 + t.second / 2);
}

std::int32_t ClampedSize(std::uint64_t size) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::min(size, kMax));
}

MemberCollector::MemberCollector(MemberTable& table, std::string_view filespec,
                                 const FilesFoundUpdate& filesFound)
    : table_(table), filespec_(filespec), filesFound_(filesFound) {
    table_.count = 0;
    table_.success = false;
}

void MemberCollector::Offer(std::string_view name, std::int32_t size, std::uint16_t date,
                            std::uint16_t time, std::string_view comment) {
    // entered_ counts every offer up to 512, matched or not, while count grows only on a match. A
    // rejected entry stays in slot count and is overwritten by the next offer.
    if (entered_ < kMemberTableSize) {
        ++entered_;
        MemberEntry& entry = table_.members[table_.count];
        entry.name.assign(name);
        entry.size = size;
        entry.date = date;
        entry.time = time;
        entry.comment.assign(comment);
        if (FileNameMatch(entry.name.view(), filespec_)) ++table_.count;
    }
    // The figure is reported after every offer, including those past the limit.
    Skip();
}

void MemberCollector::Skip() const {
    if (filesFound_) filesFound_(table_.count);
}

int MemberCollector::Finish(bool ok) {
    if (!ok) table_.count = 0;
    return FinishKeeping(ok);
}

int MemberCollector::FinishKeeping(bool ok) {
    table_.success = ok;
    return table_.count;
}

}  // namespace voltary
