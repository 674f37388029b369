/*
 * Holds the program's environment as ordered NAME=value strings copied from the host, with lookups
 * and updates matched on the exact name before the "=".
 */
#include "platform/system/environment.h"

extern char** environ;

namespace dos {

Environment Environment::FromHost() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    Environment result(std::move(entries));
    if (!result.Get("COMSPEC")) result.Set("COMSPEC", "C:\\COMMAND.COM");
    return result;
}

std::optional<std::string> Environment::Get(std::string_view name) const {
    for (const std::string& entry : entries_) {
        // The entry must be longer than the name and have "=" right after it, so "PATHX=1" does
        // not match PATH while "PATH=" gives an empty value.
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
            entry[name.size()] == '=') {
            return entry.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

void Environment::Set(std::string_view name, std::string_view value) {
    std::string entry = std::string(name) + "=" + std::string(value);
    for (std::string& existing : entries_) {
        if (existing.size() > name.size() && existing.compare(0, name.size(), name) == 0 &&
            existing[name.size()] == '=') {
            // An existing entry is replaced in place and keeps its position; a new name goes at
            // the end.
            existing = std::move(entry);
            return;
        }
    }
    entries_.push_back(std::move(entry));
}

}  // namespace dos
