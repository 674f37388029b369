#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cataloguer/engine/archive_readers.h"
#include "cataloguer/engine/member_table.h"
#include "platform/drives/dos.h"

namespace voltary::testing {

// A temporary directory mapped as drive C:, which is also the DOS current directory.
class ArchiveDir {
  public:
    ArchiveDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "engineXXXXXX").string();
        root_ = mkdtemp(pattern.data());
        dos::DriveMap map;
        map.hostRoot[2] = root_;
        dos_ = std::make_unique<dos::Dos>(map);
        dos_->SelectDisk(2);
        EXPECT_EQ(dos_->ChangeDirectory("C:\\"), dos::kOk);
    }
    ~ArchiveDir() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ArchiveDir(const ArchiveDir&) = delete;
    ArchiveDir& operator=(const ArchiveDir&) = delete;

    dos::Dos& Dos() { return *dos_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        std::ofstream(Path(relative), std::ios::binary) << bytes;
    }
    // Runs a shell command in the directory; returns its exit status.
    int Run(const std::string& command) const {
        return std::system(("cd '" + root_ + "' && " + command).c_str());
    }
    std::string Output(const std::string& command) const {
        std::string out;
        FILE* pipe = popen(("cd '" + root_ + "' && " + command).c_str(), "r");
        if (pipe == nullptr) return out;
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
        return out;
    }
    // DOS date and time of a host file's modification time, as the platform gives them.
    void DosStamp(const std::string& relative, std::uint16_t& date, std::uint16_t& time) const {
        struct stat st {};
        ASSERT_EQ(stat(Path(relative).c_str(), &st), 0);
        struct tm t {};
        localtime_r(&st.st_mtime, &t);
        date = static_cast<std::uint16_t>((t.tm_year + 1900 - 1980) * 512 + (t.tm_mon + 1) * 32 +
                                          t.tm_mday);
        time = static_cast<std::uint16_t>(t.tm_hour * 2048 + t.tm_min * 32 + t.tm_sec / 2);
    }

  private:
    std::string root_;
    std::unique_ptr<dos::Dos> dos_;
};

// The host's time zone for the life of the object, as the C library reads it from TZ.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    std::optional<std::string> saved_;
};

inline bool HaveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

#define REQUIRE_TOOL(name) \
    if (!::voltary::testing::HaveTool(name)) GTEST_SKIP() << name << " is not installed"

// Little-endian byte strings for fixtures written byte by byte.
class Bytes {
  public:
    Bytes& U8(unsigned v) { return Raw(std::string(1, static_cast<char>(v))); }
    Bytes& U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Bytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Bytes& U64(std::uint64_t v) {
        return U32(static_cast<std::uint32_t>(v)).U32(static_cast<std::uint32_t>(v >> 32));
    }
    Bytes& Raw(const std::string& s) {
        data_ += s;
        return *this;
    }
    // A text in a field of fixed width, filled with byte 0 (or `fill`).
    Bytes& Field(const std::string& s, std::size_t width, char fill = '\0') {
        std::string f = s.substr(0, width);
        f.resize(width, fill);
        return Raw(f);
    }
    Bytes& Fill(std::size_t n, char c = '\0') { return Raw(std::string(n, c)); }
    std::size_t Size() const { return data_.size(); }
    const std::string& Str() const { return data_; }
    // Overwrites 32 bits at an earlier position.
    void Patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) data_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

  private:
    std::string data_;
};

// What the scan hands a reader, for the file `name` in the directory.
inline ArchiveRequest Request(ArchiveDir& dir, std::string_view name, MemberTable& table,
                              std::string_view filespec = "*.*",
                              FilesFoundUpdate filesFound = nullptr) {
    static const DaylightSavingTable summerTime;
    return {dir.Dos(), name, filespec, table, std::move(filesFound), summerTime};
}

// The members of a table as "NAME    .EXT" strings, in order.
inline std::vector<std::string> Names(const MemberTable& table) {
    std::vector<std::string> names;
    for (int i = 0; i < table.count; ++i) names.push_back(table.members[i].name.str());
    return names;
}

inline std::uint16_t DosDate(int year, int month, int day) {
    return static_cast<std::uint16_t>((year - 1980) * 512 + month * 32 + day);
}
inline std::uint16_t DosTime(int hour, int minute, int second) {
    return static_cast<std::uint16_t>(hour * 2048 + minute * 32 + second / 2);
}

}  // namespace voltary::testing

namespace voltary::testing {

// The lines a lister prints, without the ones `skip` rejects.
inline std::vector<std::string> Lines(ArchiveDir& dir, const std::string& command) {
    std::vector<std::string> lines;
    std::string out = dir.Output(command);
    for (std::size_t start = 0; start < out.size();) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace voltary::testing

namespace voltary::testing {

// The member names lsar lists (every line after the first), directories left out.
inline std::vector<std::string> LsarNames(ArchiveDir& dir, const std::string& archive) {
    std::vector<std::string> names = Lines(dir, "lsar " + archive + " 2>/dev/null");
    if (!names.empty()) names.erase(names.begin());
    std::erase_if(names, [](const std::string& n) { return n.empty() || n.back() == '/'; });
    return names;
}

// A name as a fixed name field holds it.
inline std::vector<std::uint8_t> NameField(const std::string& name) {
    std::vector<std::uint8_t> field(name.begin(), name.end());
    field.resize(13, 0);
    return field;
}

}  // namespace voltary::testing
