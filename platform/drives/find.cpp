#include <algorithm>

#include "platform/drives/dos_names.h"
#include "platform/drives/dos_state.h"

namespace dos {

// The entries a FindFirst matched, taken when it ran, handed out one by one by FindNext.
struct SearchState {
    std::vector<EntryInfo> entries;
    std::size_t next = 0;
};

namespace {

// Hidden, system and directory entries need their bit in the mask; others always match.
bool MaskAllows(std::uint8_t attr, std::uint8_t mask) {
    constexpr std::uint8_t kSpecial = kAttrHidden | kAttrSystem | kAttrDirectory;
    return (attr & kSpecial & ~mask) == 0;
}

// "." and ".." as DOS lists them in a directory below the root: plain directories with
// the time stamps of the directory and its parent.
void AddDotEntries(Drive& drive, const DosParts& dir, const FcbName& pattern,
                   std::vector<EntryInfo>& entries) {
    DosParts parent = dir;
    parent.pop_back();
    const std::pair<const char*, const DosParts*> dots[] = {{".", &dir}, {"..", &parent}};
    std::vector<EntryInfo> found;
    for (const auto& [name, path] : dots) {
        EntryInfo info;
        if (!FcbMatch(pattern, FcbForm(name)) || drive.Stat(*path, info) != kOk) continue;
        info.name = name;
        info.attr = kAttrDirectory;
        info.size = 0;
        found.push_back(info);
    }
    entries.insert(entries.begin(), found.begin(), found.end());
}

bool Deliver(SearchState& search, FindData& found) {
    if (search.next >= search.entries.size()) return false;
    const EntryInfo& entry = search.entries[search.next++];
    found.attr = entry.attr;
    found.time = entry.time;
    found.date = entry.date;
    found.size = entry.size;
    found.name = entry.name;
    return true;
}

}  // namespace

Error Dos::FindFirst(std::string_view text, std::uint8_t attrMask, FindData& found) {
    found.search.reset();
    int drive = 0;
    if (const Error error = impl_->SplitDrive(text, drive); error != kOk) {
        return error;
    }
    Drive* backend = nullptr;
    if (const Error error = impl_->ReadyDrive(drive, backend); error != kOk) return error;
    DosParts dir;
    std::string pattern;
    if (const Error error = ResolvePattern(text, impl_->StartOf(text, drive), dir, pattern);
        error != kOk) {
        return error;
    }
    // A pattern DOS cannot hold matches nothing, but the directory must still exist.
    const bool valid = IsValidCp437Pattern(pattern);
    const FcbName fcb = FcbForm(pattern);
    auto search = std::make_shared<SearchState>();
    const Error error = backend->List(
        dir, [&](std::string_view name) { return valid && FcbMatch(fcb, FcbForm(name)); },
        search->entries);
    if (error != kOk) return error;
    if (valid && !dir.empty() && (attrMask & kAttrDirectory) != 0) {
        AddDotEntries(*backend, dir, fcb, search->entries);
    }
    std::erase_if(search->entries,
                  [attrMask](const EntryInfo& e) { return !MaskAllows(e.attr, attrMask); });
    if (!Deliver(*search, found)) return kNoMoreFiles;
    found.search = std::move(search);
    return kOk;
}

Error Dos::FindNext(FindData& found) {
    if (!found.search || !Deliver(*found.search, found)) return kNoMoreFiles;
    return kOk;
}

}  // namespace dos
