/*
 * Builds the catalog and summary bytes that volview reads, runs volview in a temporary tree that
 * stands for drive C, and normalises the date and time stamps in its output. A Sandbox creates the
 * tree and a default configuration when constructed. Tests then write files through Write and run
 * the program through Run, and the destructor deletes everything. Run passes the program only
 * PATH, HOME, XDG_CONFIG_HOME and, when requested, LC_ALL.
 */
#include "volview_fixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace volview_test {
namespace {

// Writes a length-prefixed field: one byte with the text length, the text, then '#' up to the
// capacity, 1 + capacity bytes in all. "PKZ" with capacity 8 becomes 03, PKZ, then five '#'.
std::string Text(const std::string& text, std::size_t capacity) {
    std::string bytes(1, static_cast<char>(text.size()));
    bytes += text;
    bytes.resize(1 + capacity, '#');
    return bytes;
}

// Little-endian order: 0x01020304 becomes the bytes 04 03 02 01.
std::string Uint32(std::uint32_t v) {
    return {static_cast<char>(v & 255), static_cast<char>(v >> 8 & 255),
            static_cast<char>(v >> 16 & 255), static_cast<char>(v >> 24 & 255)};
}

std::string Int32(std::int32_t value) {
    return Uint32(static_cast<std::uint32_t>(value));
}

// Wraps the argument in single quotes for the shell and turns each quote inside into '\'' so it
// closes, escapes and reopens; it's becomes 'it'\''s'.
std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

// The date part is (year − 1980)·500 + month·32 + day, multiplied by 100000, plus the seconds
// since midnight, which stay below 100000. Later moments therefore give larger values. For
// example, Packed(1990, 1, 5, 8, 5, 7) = 5037·100000 + 29107 = 503,729,107.
std::uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::uint32_t>((year - 1980) * 500 + month * 32 + day) * 100000u +
           static_cast<std::uint32_t>(hour * 3600 + minute * 60 + second);
}

std::string CatalogBytes(const std::vector<Rec>& records) {
    std::string bytes;
    for (const Rec& r : records) {
        bytes += Text(r.name, 12) + Text(r.subdirectory, 13) + Text(r.volume, 11) +
                 Text(r.archive, 8) + Int32(r.size) + Uint32(r.dateTime) +
                 static_cast<char>(r.attr) + Text(r.comment, 30);
    }
    // Each record is 13 + 14 + 12 + 9 + 4 + 4 + 1 + 31 = 88 bytes.
    EXPECT_EQ(bytes.size(), records.size() * 88);
    return bytes;
}

std::string SummaryBytes(const std::vector<Volume>& volumes) {
    std::string bytes;
    for (const Volume& v : volumes) {
        // Each volume is its label, date, disk size, space used, the low two bytes of the file
        // count, and free bytes: 12 + 4 + 4 + 4 + 2 + 4 = 30 bytes.
        bytes += Text(v.label, 11) + Uint32(v.date) + Int32(v.diskSize) + Int32(v.spaceUsed) +
                 Int32(v.files).substr(0, 2) + Int32(v.freeBytes);
    }
    EXPECT_EQ(bytes.size(), volumes.size() * 30);
    return bytes;
}

Sandbox::Sandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "volview-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp";
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/c/CAT");
    // Every test starts with drive C mapped to root/c and catalogs read from C:\CAT.
    WriteDosConf("");
    WriteVoltaryConf("catalogDirectory = C:\\CAT\n");
}

Sandbox::~Sandbox() {
    std::error_code error;
    std::filesystem::remove_all(root_, error);
}

void Sandbox::Write(const std::string& path, const std::string& bytes) const {
    const std::filesystem::path full = root_ + "/" + path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

void Sandbox::WriteDosConf(const std::string& text) const {
    // The caller's text comes before the [drives] section, which always maps C to the sandbox's c
    // directory.
    Write("config/voltary/dos.conf", text + "[drives]\nC = " + root_ + "/c\n");
}

void Sandbox::WriteVoltaryConf(const std::string& text) const {
    Write("config/voltary/voltary.conf", text);
}

Result Sandbox::Run(const std::vector<std::string>& arguments, const std::string& cwd,
                    const std::string& locale) const {
    const char* bin = std::getenv("BIN_DIR");
    // env -i clears the inherited environment so no host locale or configuration reaches volview;
    // LC_ALL is set only when locale is non-empty.
    std::string command = "cd " + Quoted(root_ + "/" + cwd) +
                          " && env -i PATH=\"$PATH\" HOME=" + Quoted(root_) +
                          " XDG_CONFIG_HOME=" + Quoted(root_ + "/config") +
                          (locale.empty() ? "" : " LC_ALL=" + Quoted(locale)) + " " +
                          Quoted(std::string(bin != nullptr ? bin : ".") + "/volview");
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    Result result;
    // Only standard output is captured; standard error goes to the test's own.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    // A run ended by a signal reports code -1.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string WithoutStamps(const std::string& text) {
    static const std::string kDays = "SunMonTueWedThuFriSat";
    static const std::string kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    // '9' a digit, '_' a blank or digit, 'D' a day name, 'M' a month name, 'P' AM or PM.
    const auto matches = [&](std::size_t at, const std::string& form) {
        std::size_t i = at;
        for (const char f : form) {
            if (i >= text.size()) return false;
            const char c = text[i];
            const bool digit = c >= '0' && c <= '9';
            if (f == 'D' || f == 'M') {
                const std::string& names = f == 'D' ? kDays : kMonths;
                const std::size_t found = names.find(text.substr(i, 3));
                // found % 3 keeps a match to a whole name; in the day list, "nMo" is found at 2
                // and refused.
                if (text.size() < i + 3 || found == std::string::npos || found % 3 != 0)
                    return false;
                i += 3;
                continue;
            }
            if (f == 'P') {
                if (text.compare(i, 2, "AM") != 0 && text.compare(i, 2, "PM") != 0) return false;
                i += 2;
                continue;
            }
            if (f == '9' ? !digit : f == '_' ? !(digit || c == ' ') : c != f) return false;
            ++i;
        }
        return true;
    };
    // " on Mon Jan  5,1990" matches date in 19 characters, the form's 15 plus 4 because D and M
    // each take three. " at 08:05:07 AM" matches time in 15, one more than the form because P
    // takes two.
    const std::string date = " on D M___,9999", time = " at 99:99:99 P";
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        if (matches(i, date)) {
            result += " on DATE";
            i += date.size() + 4;  // D and M stand for three characters each
        } else if (matches(i, time)) {
            result += " at TIME";
            i += time.size() + 1;
        } else {
            result += text[i++];
        }
    }
    return result;
}

}  // namespace volview_test
