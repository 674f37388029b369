// libFuzzer target: host file names of any bytes (split at '/', which no host name holds),
// given DOS names by the alias generator as a host directory listing gives them, and then
// found and opened through a real drive. Every DOS name must be a valid upper-case 8.3
// name (code page 437), no two alike; a host name with a plain DOS name (a valid 8.3 name,
// in code page 437 for UTF-8) keeps it unless an earlier one took it;
// the same names give the same DOS names; and each DOS name opens its own host file.
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/drives/dos_names.h"
#include "platform/drives/short_names.h"
#include "platform/fuzz/fuzz_support.h"

namespace {

// The distinct names of the input that a host directory can hold, in byte order.
std::vector<std::string> HostNames(std::string_view input) {
    std::set<std::string> names;
    std::size_t start = 0;
    while (start <= input.size() && names.size() < 32) {
        std::size_t end = input.find('/', start);
        if (end == std::string_view::npos) end = input.size();
        std::string name(input.substr(start, end - start));
        if (!name.empty() && name != "." && name != ".." && name.size() <= 255 &&
            name.find('\0') == std::string::npos) {
            names.insert(std::move(name));
        }
        start = end + 1;
    }
    return {names.begin(), names.end()};
}

void CheckAssigned(const std::vector<std::string>& hostNames,
                   const std::vector<std::string>& dosNames) {
    if (dosNames.size() != hostNames.size()) std::abort();
    std::set<std::string> seen;
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        const std::string& name = dosNames[i];
        if (!dos::IsValidCp437Name(name) || dos::UpperAscii(name) != name) std::abort();
        if (!seen.insert(name).second) std::abort();
    }
    std::set<std::string> kept;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        const std::string plain = dos::PlainDosName(hostNames[i]);
        if (dos::IsValidDosName(hostNames[i]) && plain != dos::UpperAscii(hostNames[i])) {
            std::abort();
        }
        if (plain.empty()) continue;
        if (kept.insert(plain).second && dosNames[i] != plain) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> hostNames =
        HostNames(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> dosNames = dos::AssignShortNames(hostNames);
    CheckAssigned(hostNames, dosNames);
    if (dos::AssignShortNames(hostNames) != dosNames) std::abort();

    // The same names in a real directory: each file holds its host name.
    fuzzing::FuzzDrive& drive = fuzzing::FuzzDrive::Get();
    drive.Clear();
    if (drive.Dos().MakeDirectory("C:\\D") != dos::kOk) std::abort();
    for (const std::string& name : hostNames) drive.Put("D/" + name, name);
    std::map<std::string, std::string> found;  // DOS name -> host name
    dos::FindData entry;
    for (dos::Error error = drive.Dos().FindFirst("C:\\D\\*.*", dos::kAttrAnyEntry, entry);
         error == dos::kOk; error = drive.Dos().FindNext(entry)) {
        if (entry.name == "." || entry.name == "..") continue;
        if (!found.emplace(entry.name, "").second) std::abort();
    }
    if (found.size() != hostNames.size()) std::abort();
    for (auto& [dosName, hostName] : found) {
        dos::File file;
        if (drive.Dos().Open("C:\\D\\" + dosName, dos::OpenMode::kRead, 1, file) != dos::kOk)
            std::abort();
        hostName.resize(256);
        std::int32_t done = 0;
        if (file.Read(hostName.data(), 256, done) != dos::kOk) std::abort();
        hostName.resize(static_cast<std::size_t>(done));
    }
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        if (found[dosNames[i]] != hostNames[i]) std::abort();
    }
    return 0;
}
