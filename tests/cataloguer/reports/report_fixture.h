#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/reports/report_operations.h"
#include "common/text_forms.h"

namespace voltary::report_test {

using namespace shell_test;

// One catalog record as the test writes it; names as typed ("README.TXT"), stored in the
// padded 8.3 form.
struct Rec {
    std::string name;
    std::string volume = "DISK1";
    std::string archive = "........";
    std::int32_t size = 100;
    std::uint32_t dateTime = 0;  // set to 15 Mar 1994 10:30:45 when 0
    std::uint8_t attr = 32;
    std::string comment;
    std::string subdirectory = "\\";
};

struct Vol {
    std::string label;
    std::int32_t diskSize = 1457664;
    std::int32_t spaceUsed = 200000;
    std::int16_t files = 3;
    std::int32_t freeBytes = 1213952;
    std::uint32_t date = 0;  // 15 Mar 1994 when 0
};

inline Rec Named(const std::string& name) {
    Rec r;
    r.name = name;
    return r;
}

inline Vol Volume(const std::string& label) {
    Vol v;
    v.label = label;
    return v;
}

inline std::string PaddedName(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return Fit(name, 8) + "    ";
    return Fit(name.substr(0, dot), 8) + "." + Fit(name.substr(dot + 1), 3);
}

// A length byte, the text, and zeros up to the capacity.
inline void PutText(std::string& out, const std::string& text, std::size_t capacity) {
    out += static_cast<char>(text.size());
    out += text;
    out += std::string(capacity - text.size(), '\0');
}

inline void PutInt(std::string& out, std::int64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string RecordBytes(const Rec& r) {
    std::string out;
    PutText(out, PaddedName(r.name), 12);
    PutText(out, Fit(r.subdirectory, 13), 13);
    PutText(out, Fit(r.volume, 11), 11);
    PutText(out, r.archive, 8);
    PutInt(out, r.size, 4);
    PutInt(out, r.dateTime != 0 ? r.dateTime : PackDateTime(3, 15, 1994, 10, 30, 45), 4);
    PutInt(out, r.attr, 1);
    PutText(out, r.comment, 30);
    return out;
}

inline std::string SummaryBytes(const Vol& v) {
    std::string out;
    PutText(out, Fit(v.label, 11), 11);
    PutInt(out, v.date != 0 ? v.date : PackDateTime(3, 15, 1994, 0, 0, 0), 4);
    PutInt(out, v.diskSize, 4);
    PutInt(out, v.spaceUsed, 4);
    PutInt(out, v.files, 2);
    PutInt(out, v.freeBytes, 4);
    return out;
}

// The cataloguer with its report entries, started on a catalog written by the test.
class ReportTest : public ShellTest {
  public:
    void Catalog(const std::vector<Rec>& records,
                 const std::vector<Vol>& volumes = {Volume("DISK1")}) {
        std::string bytes;
        for (const Rec& r : records) bytes += RecordBytes(r);
        std::ofstream(HostPath("VOLTARY.DTA"), std::ios::binary) << bytes;
        bytes.clear();
        for (const Vol& v : volumes) bytes += SummaryBytes(v);
        std::ofstream(HostPath("VOLTARY.SUM"), std::ios::binary) << bytes;
    }

    std::optional<int> Start(const std::vector<std::string>& parameters = {}) {
        InstallReportOperations(Make().operations);
        return Run(parameters);
    }

    // The text of list row n (1-15), screen columns 2-79.
    std::string ListRow(int n) const { return Text(6 + n, 2, 79); }
    // The first fileName shown on each list row, "" for a blank row.
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (int n = 1; n <= 15; ++n) {
            const std::string name = Trim(ListRow(n).substr(1, 12));
            if (!name.empty()) names.push_back(name);
        }
        return names;
    }
    int Thumb() const {
        for (int row = 7; row <= 21; ++row) {
            if (Text(row, 1, 1) == "▒") return row - 6;
        }
        return 0;
    }
    int BeepsOf(int frequency, int milliseconds) const {
        int count = 0;
        for (const auto& tone : t.sound.tones)
            count += tone.frequency == frequency && tone.milliseconds == milliseconds;
        return count;
    }
};

// A fixture of its own for tests that run the program several times.
class FreshReportRun : public ReportTest {
  public:
    void TestBody() override {}
};

}  // namespace voltary::report_test
