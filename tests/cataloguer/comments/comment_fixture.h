/*
 * Writes a catalog file and its volume summary from short record descriptions, starts the
 * cataloguer with the comment operations installed, and reads files and screen back. A test calls
 * Catalog, queues keys, calls Start once, then checks CatalogBytes, CommentOf, the screen text,
 * beeps or Differences.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/comments/comment_operations.h"
#include "common/catalog_record.h"
#include "common/summary_record.h"
#include "common/text_forms.h"

namespace voltary::comment_test {

using namespace shell_test;

using dos::keys::kF9;
inline const dos::Key kTab = dos::PlainKey(dos::keys::kTab);

// One catalog record as the test writes it; the name as typed ("README.TXT").
struct Rec {
    // The defaults give a root-directory record on DISK1 with no comment.
    explicit Rec(std::string fileName, std::string volumeId = "DISK1", std::string text = "",
                 std::string directory = "\\")
        : name(std::move(fileName)),
          volume(std::move(volumeId)),
          comment(std::move(text)),
          subdirectory(std::move(directory)) {}
    std::string name;
    std::string volume;
    std::string comment;
    std::string subdirectory;
    std::string archive = "........";
    std::uint8_t attr = 32;
};

// Splits at the first dot into an 8-character name and a 3-character extension: "README.TXT" gives
// "README  .TXT", and "FOO", with no dot, gives "FOO     .   ".
inline std::string Padded83(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return Fit(name, 8) + ".   ";
    return Fit(name.substr(0, dot), 8) + "." + Fit(name.substr(dot + 1), 3);
}

// Size and date are the same in every record, so records differ only in the fields a Rec sets.
inline CatalogRecord Record(const Rec& r) {
    CatalogRecord record;
    record.fileName.assign(Padded83(r.name));
    record.subdirectory.assign(Fit(r.subdirectory, 13));
    record.volumeId.assign(Fit(r.volume, 11));
    record.archiveId.assign(r.archive);
    record.fileSize = 12345;
    record.dateTime = PackDateTime(3, 15, 1994, 10, 30, 45);
    record.attr = r.attr;
    record.comment.assign(r.comment);
    return record;
}

// The cataloguer with its F1 entry, started on a catalog written by the test.
class CommentTest : public ShellTest {
  public:
    // VOLTARY.DTA gets the records in the order given, and VOLTARY.SUM gets one summary record per
    // volume label; each call replaces both files.
    void Catalog(const std::vector<Rec>& records,
                 const std::vector<std::string>& volumes = {"DISK1"}) {
        std::string bytes;
        for (const Rec& r : records) {
            CatalogRecordBytes one{};
            EncodeCatalogRecord(Record(r), std::span<std::uint8_t, kCatalogRecordSize>(one));
            bytes.append(one.begin(), one.end());
        }
        std::ofstream(HostPath("VOLTARY.DTA"), std::ios::binary) << bytes;
        bytes.clear();
        for (const std::string& label : volumes) {
            SummaryRecord volume;
            volume.label.assign(Fit(label, 11));
            std::array<std::uint8_t, kSummaryRecordSize> one{};
            EncodeSummaryRecord(volume, one);
            bytes.append(one.begin(), one.end());
        }
        std::ofstream(HostPath("VOLTARY.SUM"), std::ios::binary) << bytes;
    }

    std::optional<int> Start() {
        InstallCommentOperations(Make().operations);
        return Run();
    }

    // F1, then choice 1 with the volume typed.
    void OpenByVolume(const std::string& volume) {
        Keys(Ext(dos::keys::kF1));
        Keys(Typed("1" + volume));
        Keys(kEnter);
    }

    std::string CatalogBytes() const { return ReadFile("VOLTARY.DTA"); }
    // A comment sits at offset 57 of its record as a length byte followed by that many characters.
    // For record 2 the length is at 2 * kCatalogRecordSize + 57, and the text starts one byte
    // later.
    std::string CommentOf(int record) const {
        const std::string bytes = CatalogBytes();
        const std::size_t at = static_cast<std::size_t>(record) * kCatalogRecordSize + 57;
        return bytes.substr(at + 1, static_cast<unsigned char>(bytes[at]));
    }
    // The editor's row n (1-15), screen columns 2-79.
    std::string EditorRow(int n) const { return Text(6 + n, 2, 79); }
    // The comment column of row n.
    std::string CommentShown(int n) const { return Text(6 + n, 50, 79); }
    // Counts only tones that match both frequency and duration, so a test can tell one beep from
    // two.
    int BeepsOf(int frequency, int milliseconds) const {
        int count = 0;
        for (const auto& tone : t.sound.tones)
            count += tone.frequency == frequency && tone.milliseconds == milliseconds;
        return count;
    }
    // True when some wait showed the text from (column, row) of the screen.
    bool ShownAtDuringWait(int column, int row, const std::string& text) const {
        for (const auto& screen : delays.screens) {
            const std::string& line = screen[static_cast<std::size_t>(row) - 1];
            std::size_t at = 0;
            for (int skipped = 1; skipped < column && at < line.size(); ++skipped) {
                do ++at;
                while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
            }
            if (line.compare(at, text.size(), text) == 0) return true;
        }
        return false;
    }
    const dos::Screen& Screen() const { return cataloguer->services.screen; }
};

// Records whose bytes differ between two images of the catalog file, each with the offsets
// of its first and last differing byte inside the record.
struct Changed {
    int record, first, last;
    bool operator==(const Changed&) const = default;
};
// Bytes past the end of the shorter image read as -1, so growth or truncation also shows as
// changed records. Differences arrive in file order, so each record appears once. Filling an empty
// comment in record 0 with "Other comment" gives {0, 57, 70}: the length byte and 13 characters.
inline std::vector<Changed> Differences(const std::string& before, const std::string& after) {
    std::vector<Changed> changed;
    for (std::size_t at = 0; at < std::max(before.size(), after.size()); ++at) {
        const int b = at < before.size() ? static_cast<unsigned char>(before[at]) : -1;
        const int a = at < after.size() ? static_cast<unsigned char>(after[at]) : -1;
        if (a == b) continue;
        const int record = static_cast<int>(at / kCatalogRecordSize);
        const int offset = static_cast<int>(at % kCatalogRecordSize);
        if (!changed.empty() && changed.back().record == record)
            changed.back().last = offset;
        else
            changed.push_back({record, offset, offset});
    }
    return changed;
}

}  // namespace voltary::comment_test
