#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/app/startup.h"
#include "cataloguer/catalog/catalog_operations.h"
#include "cataloguer/state/cataloguer.h"
#include "common/catalog_record.h"
#include "common/summary_record.h"
#include "common/text_forms.h"

namespace voltary::catalog_test {

using shell_test::Ext;
using shell_test::kEnter;
using shell_test::kEsc;
using shell_test::SnapshotDelays;
using shell_test::Typed;
using testing_support::TempDir;

// The cataloguer on the headless screen with two drives: A:, the disk to catalogue, and
// C:, which holds the catalog files and is current at start. The catalog operations are
// installed as main does it.
class CatalogTest : public ::testing::Test {
  public:
    CatalogTest()
        : dos(Map()),
          headless(screen),
          printers({(driveC.path() / "LPT1.PRN").string(), (driveC.path() / "LPT2.PRN").string()}) {
        dos.SelectDisk(2);
        dos.ChangeDirectory("C:\\");
        environment.Set("COMSPEC", "C:\\COMMAND.COM");
        config.colourDisplay = 1;
    }

    Cataloguer& Make() {
        if (!cataloguer) {
            cataloguer =
                std::make_unique<Cataloguer>(dos::Services{dos, screen, headless, clock, sound,
                                                           delays, memory, printers, environment},
                                             config);
            InstallCatalogOperations(cataloguer->operations);
        }
        return *cataloguer;
    }

    // Runs the program with the keys scripted so far: the exit code, or nothing when the
    // keys ran out first.
    std::optional<int> Run(const std::vector<std::string>& parameters = {}) {
        Cataloguer& cataloguer = Make();
        try {
            return RunVoltary(cataloguer, parameters);
        } catch (const dos::ScriptExhausted&) {
            return std::nullopt;
        }
    }

    void Keys(const std::vector<dos::Key>& keys) { headless.Add(keys); }
    void Keys(dos::Key key) { headless.Add(key); }
    void Keys(std::string_view text) { headless.Add(Typed(text)); }

    // Screen text at (column, row) of the full screen, `length` cells long.
    std::string At(int column, int row, int length) const {
        return headless.Text(row, column, column + length - 1);
    }
    // The same for a position counted inside the work window.
    std::string InWindow(int column, int row, int length) const {
        return At(column + 1, row + 4, length);
    }
    std::string Row(int row) const { return headless.Row(row); }
    // The names in the list rows (screen rows 7-21), mode 0: a blank, then the name.
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (int row = 7; row <= 21; ++row) {
            const std::string name = At(3, row, 12);
            if (name != std::string(12, ' ')) names.push_back(name);
        }
        return names;
    }

    // True when some wait showed `text` at (column, row) of the work window.
    bool ShownDuringWait(int column, int row, const std::string& text) const {
        for (const auto& rows : delays.screens) {
            const std::string& line = rows[row + 3];
            const std::size_t found = line.find(text);
            if (found != std::string::npos && Cells(line.substr(0, found)) == column) return true;
        }
        return false;
    }
    // The screen cells that a UTF-8 text takes.
    static int Cells(const std::string& text) {
        int cells = 0;
        for (char byte : text) cells += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        return cells;
    }
    bool Beeped(int frequency, int milliseconds) const {
        for (const auto& tone : sound.tones) {
            if (tone.frequency == frequency && tone.milliseconds == milliseconds) return true;
        }
        return false;
    }

    // Files on the disk in A:, with a fixed local modification time.
    std::filesystem::path DiskPath(const std::string& relative) const {
        return diskA.path() / relative;
    }
    void DiskFile(const std::string& relative, const std::string& bytes, int year = 1993,
                  int month = 6, int day = 7, int hour = 8, int minute = 9, int second = 10) {
        std::filesystem::create_directories(DiskPath(relative).parent_path());
        std::ofstream(DiskPath(relative), std::ios::binary) << bytes;
        Touch(relative, year, month, day, hour, minute, second);
    }
    void DiskDir(const std::string& relative) {
        std::filesystem::create_directories(DiskPath(relative));
    }
    void Touch(const std::string& relative, int year, int month, int day, int hour, int minute,
               int second) {
        SetLocalTime(DiskPath(relative), year, month, day, hour, minute, second);
    }
    static void SetLocalTime(const std::filesystem::path& path, int year, int month, int day,
                             int hour, int minute, int second) {
        std::filesystem::last_write_time(
            path,
            std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(
                LocalSeconds(year, month, day, hour, minute, second))));
    }
    // Seconds since 1970 UTC of a local time.
    static std::time_t LocalSeconds(int year, int month, int day, int hour, int minute,
                                    int second) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = -1;
        return std::mktime(&t);
    }
    // An archive made by `command` (the archive's host path and the member names follow it)
    // in a work directory holding the members, each dated `year` at 10:20:30 local time;
    // false when the tool is missing.
    bool DiskArchive(const std::string& relative, const std::string& tool,
                     const std::string& command, const std::vector<std::string>& members,
                     int year = 2024) {
        if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) return false;
        const TempDir work("archive-work");
        std::string names;
        for (const std::string& member : members) {
            std::filesystem::create_directories((work.path() / member).parent_path());
            std::ofstream(work.path() / member, std::ios::binary) << "member " << member;
            SetLocalTime(work.path() / member, year, 6, 15, 10, 20, 30);
            names += " '" + member + "'";
        }
        const std::string run = "cd '" + work.str() + "' && " + command + " '" +
                                DiskPath(relative).string() + "'" + names + " >/dev/null 2>&1";
        return std::system(run.c_str()) == 0;
    }
    // A ZIP file made by zip from members written with the fixed time, with an archive
    // comment; false when zip is missing or fails.
    bool DiskZip(const std::string& relative, const std::vector<std::string>& members,
                 const std::string& comment) {
        if (std::system("command -v zip >/dev/null 2>&1") != 0) return false;
        const TempDir work("zip-work");
        std::string names;
        for (const std::string& member : members) {
            std::ofstream(work.path() / member, std::ios::binary) << "member " << member;
            SetLocalTime(work.path() / member, 1992, 5, 3, 14, 15, 16);
            names += " " + member;
        }
        std::filesystem::create_directories(DiskPath(relative).parent_path());
        const std::string command = "cd '" + work.str() + "' && printf '%s' '" + comment +
                                    "' | zip -q -z '" + DiskPath(relative).string() + "'" + names;
        if (std::system(command.c_str()) != 0) return false;
        Touch(relative, 1993, 6, 7, 8, 9, 10);
        return true;
    }

    // The label the platform keeps on the host root of A: ("" for none).
    void SetLabel(const std::string& label) {
        ASSERT_EQ(setxattr(diskA.str().c_str(), "user.dos.label", label.data(), label.size(), 0),
                  0);
    }
    std::string Label() const {
        char text[64];
        const ssize_t n = getxattr(diskA.str().c_str(), "user.dos.label", text, sizeof text);
        return n < 0 ? "" : std::string(text, static_cast<std::size_t>(n));
    }

    // The catalog and summary files of drive C:.
    std::filesystem::path CatalogFile(const std::string& extension) const {
        return driveC.path() / ("VOLTARY" + extension);
    }
    std::string Bytes(const std::string& extension) const {
        std::ifstream in(CatalogFile(extension), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<CatalogRecord> Catalog() const {
        return Decoded<CatalogRecord, kCatalogRecordSize>(Bytes(".DTA"), DecodeCatalogRecord);
    }
    std::vector<SummaryRecord> Summary() const {
        return Decoded<SummaryRecord, kSummaryRecordSize>(Bytes(".SUM"), DecodeSummaryRecord);
    }
    static std::string CatalogBytes(const std::vector<CatalogRecord>& records) {
        return Encoded<CatalogRecord, kCatalogRecordSize>(records, EncodeCatalogRecord);
    }
    void WriteCatalog(const std::vector<CatalogRecord>& records) {
        std::ofstream(CatalogFile(".DTA"), std::ios::binary) << CatalogBytes(records);
    }
    void WriteSummary(const std::vector<SummaryRecord>& records) {
        std::ofstream(CatalogFile(".SUM"), std::ios::binary)
            << Encoded<SummaryRecord, kSummaryRecordSize>(records, EncodeSummaryRecord);
    }
    // The whole records of a file's bytes, and records as the bytes of a file.
    template <class Record, std::size_t Size>
    static std::vector<Record> Decoded(const std::string& bytes,
                                       Record (*decode)(std::span<const std::uint8_t, Size>)) {
        std::vector<Record> records;
        for (std::size_t at = 0; at + Size <= bytes.size(); at += Size) {
            records.push_back(decode(std::span<const std::uint8_t, Size>(
                reinterpret_cast<const std::uint8_t*>(bytes.data() + at), Size)));
        }
        return records;
    }
    template <class Record, std::size_t Size>
    static std::string Encoded(const std::vector<Record>& records,
                               void (*encode)(const Record&, std::span<std::uint8_t, Size>)) {
        std::string bytes;
        for (const Record& record : records) {
            std::array<std::uint8_t, Size> out{};
            encode(record, out);
            bytes.append(out.begin(), out.end());
        }
        return bytes;
    }

    static CatalogRecord Record(const std::string& name, const std::string& volume,
                                const std::string& directory = "\\",
                                const std::string& archive = "........",
                                const std::string& comment = "") {
        CatalogRecord record;
        record.fileName.assign(name);
        record.volumeId.assign(Fit(volume, 11));
        record.subdirectory.assign(Fit(directory, 13));
        record.archiveId.assign(archive);
        record.fileSize = 100;
        record.dateTime = PackDateTime(6, 7, 1993, 8, 9, 10);
        record.attr = 0x20;
        record.comment.assign(comment);
        return record;
    }
    static SummaryRecord Volume(const std::string& label, std::int16_t files = 1) {
        SummaryRecord record;
        record.label.assign(Fit(label, 11));
        record.dateCatalogued = PackDateTime(1, 2, 1993, 0, 0, 0);
        record.diskSize = 1457664;
        record.spaceUsed = 100;
        record.fileCount = files;
        record.freeBytes = 1000;
        return record;
    }

    static dos::DriveMap MapOf(const TempDir& a, const TempDir& cataloguer) {
        dos::DriveMap map;
        map.hostRoot[0] = a.str();
        map.hostRoot[2] = cataloguer.str();
        return map;
    }
    dos::DriveMap Map() const { return MapOf(diskA, driveC); }

    TempDir diskA{"drive-a"};
    TempDir driveC{"drive-c"};
    dos::Dos dos;
    dos::Screen screen;
    dos::Headless headless;
    dos::FixedClock clock{dos::DateTime{1994, 3, 15, 2, 10, 30, 45, 0}};
    dos::RecordingSound sound;
    SnapshotDelays delays{headless};
    dos::MemoryBudget memory;
    dos::Printers printers;
    dos::Environment environment;
    VoltaryConfig config;
    std::unique_ptr<Cataloguer> cataloguer;
};

// For tests that need several disks and runs of their own.
class FreshDisk : public CatalogTest {
  public:
    void TestBody() override {}
};

}  // namespace voltary::catalog_test
