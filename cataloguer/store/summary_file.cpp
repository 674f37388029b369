#include "cataloguer/store/summary_file.h"

#include <algorithm>
#include <span>
#include <vector>

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/runtime_error.h"
#include "platform/drives/whole_file.h"

namespace voltary {
namespace {

constexpr std::int32_t kSummaryBytes = static_cast<std::int32_t>(kSummaryRecordSize);

}  // namespace

void DeriveFileNames(Cataloguer& c) {
    const std::string base = c.config.catalogDirectory + c.settings.activeCatalog;
    c.summaryPath = base + ".SUM";
    c.catalogPath = base + ".DTA";
    c.newPath = base + ".NEW";
    c.dirPath = base + ".DIR";
    c.catalog.catalogPath = c.catalogPath;
    c.catalog.newPath = c.newPath;
}

std::int16_t CountRecords(Cataloguer& c, const std::string& path, std::size_t recordSize) {
    dos::File file;
    CheckIo(c.sv.dos.Open(path, dos::OpenMode::kRead, static_cast<std::int32_t>(recordSize), file));
    std::int32_t records = 0;
    CheckIo(file.Size(records));
    file.Close();
    return static_cast<std::int16_t>(std::min<std::int32_t>(records, 32767));
}

void ReadSummaryFile(Cataloguer& c) {
    ClearWorkWindow(c);
    WriteIn(c, 29, 10, c.config.colourMessage, "READING SUMMARY FILE");
    if (c.volumeCount <= 0) return;
    dos::File file;
    CheckIo(c.sv.dos.Open(c.summaryPath, dos::OpenMode::kRead, kSummaryBytes, file));
    const std::int32_t wanted =
        std::min<std::int32_t>(c.volumeCount, static_cast<std::int32_t>(c.summaryTable.size()));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(wanted) * kSummaryRecordSize);
    std::int32_t done = 0;
    CheckIo(file.Read(bytes.data(), wanted, done));
    file.Close();
    for (std::int32_t i = 0; i < done; ++i) {
        c.summaryTable[i] = DecodeSummaryRecord(std::span<const std::uint8_t, kSummaryRecordSize>(
            bytes.data() + static_cast<std::size_t>(i) * kSummaryRecordSize, kSummaryRecordSize));
    }
    if (done < c.volumeCount) {
        // Only what arrived is in the table; the rest would be stale entries.
        c.volumeCount = static_cast<std::int16_t>(done);
        ShowMessage(c, 7, 10, c.config.colourMessage,
                    "ERROR READING SUMMARY FILE... YOUR SUMMARY REPORT WON'T BE CORRECT", 1000, 250,
                    2000);
    }
}

void WriteSummaryFile(Cataloguer& c) {
    const std::int32_t count = std::max<std::int32_t>(c.volumeCount, 0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kSummaryRecordSize);
    for (std::int32_t i = 0; i < count; ++i) {
        EncodeSummaryRecord(c.summaryTable[i],
                            std::span<std::uint8_t, kSummaryRecordSize>(
                                bytes.data() + static_cast<std::size_t>(i) * kSummaryRecordSize,
                                kSummaryRecordSize));
    }
    // Through a work file and an atomic replace: a failure keeps the old summary file whole.
    if (dos::WriteWholeFile(c.sv.dos, c.summaryPath, bytes) != dos::kOk) {
        ShowMessage(c, 7, 10, c.config.colourMessage,
                    "ERROR WRITING SUMMARY FILE... YOUR SUMMARY REPORT WON'T BE CORRECT", 1000, 250,
                    2000);
    }
}

int FindVolume(const Cataloguer& c, std::string_view label) {
    for (int i = 0; i < c.volumeCount; ++i) {
        if (c.summaryTable[i].label.view() == label) return i + 1;
    }
    return -1;
}

void WaitForCatalogDisk(Cataloguer& c) {
    for (;;) {
        dos::File file;
        if (c.sv.dos.Open(c.catalogPath, dos::OpenMode::kRead,
                          static_cast<std::int32_t>(kCatalogRecordSize), file) == dos::kOk) {
            file.Close();
            return;
        }
        ClearWorkWindow(c);
        WriteIn(c, 13, 9, c.config.colourMessage,
                "Insert Diskette With VOLTARY Catalog Files In Catalog Drive");
        WriteIn(c, 25, 11, c.config.colourMessage, "And Strike Any Key When Ready.");
        Beep(c, 1000, 200);
        ReadKey(c);
    }
}

}  // namespace voltary
