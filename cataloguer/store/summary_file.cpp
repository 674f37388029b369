/*
 * Keeps the active catalog's file names and its in-memory summary table in step with the files on
 * disk. DeriveFileNames must run first, since every other routine opens the paths it stores.
 * CountRecords supplies the volumeCount that ReadSummaryFile relies on. WriteSummaryFile writes
 * the table back whole, FindVolume searches the loaded table, and WaitForCatalogDisk blocks until
 * the catalog file can be opened.
 */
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

void DeriveFileNames(CatalogTables& tables, std::string_view directory,
                     std::string_view catalogName) {
    const std::string base = std::string(directory) + std::string(catalogName);
    tables.summaryPath = base + ".SUM";
    tables.catalogPath = base + ".DTA";
    tables.newPath = base + ".NEW";
    tables.dirPath = base + ".DIR";
    // The buffered catalog access gets its own copies of the two paths it reads and writes, so
    // both must be set here together.
    tables.catalog.catalogPath = tables.catalogPath;
    tables.catalog.newPath = tables.newPath;
}

std::int16_t CountRecords(dos::Dos& dos, const std::string& path, std::size_t recordSize) {
    dos::File file;
    // Passing the record size means Size reports records, not bytes.
    CheckIo(dos.Open(path, dos::OpenMode::kRead, static_cast<std::int32_t>(recordSize), file));
    std::int32_t records = 0;
    CheckIo(file.Size(records));
    file.Close();
    // A file of 40,000 records reports 32767.
    return static_cast<std::int16_t>(std::min<std::int32_t>(records, 32767));
}

void ReadSummaryFile(Console& console, CatalogTables& tables) {
    ClearWorkWindow(console);
    WriteIn(console, 29, 10, console.config.colourMessage, "READING SUMMARY FILE");
    // The message shows even when there is nothing to read.
    if (tables.volumeCount <= 0) return;
    dos::File file;
    CheckIo(
        console.services.dos.Open(tables.summaryPath, dos::OpenMode::kRead, kSummaryBytes, file));
    // Records beyond the table's capacity are never read.
    const std::int32_t wanted = std::min<std::int32_t>(
        tables.volumeCount, static_cast<std::int32_t>(tables.summaryTable.size()));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(wanted) * kSummaryRecordSize);
    std::int32_t done = 0;
    CheckIo(file.Read(bytes.data(), wanted, done));
    file.Close();
    for (std::int32_t i = 0; i < done; ++i) {
        tables.summaryTable[i] =
            DecodeSummaryRecord(std::span<const std::uint8_t, kSummaryRecordSize>(
                bytes.data() + static_cast<std::size_t>(i) * kSummaryRecordSize,
                kSummaryRecordSize));
    }
    // Asking for 50 volumes and receiving 47 leaves volumeCount at 47.
    if (done < tables.volumeCount) {
        // Only what arrived is in the table; the rest would be stale entries.
        tables.volumeCount = static_cast<std::int16_t>(done);
        ShowMessage(console, 7, 10, console.config.colourMessage,
                    "ERROR READING SUMMARY FILE... YOUR SUMMARY REPORT WON'T BE CORRECT", 1000, 250,
                    2000);
    }
}

void WriteSummaryFile(Console& console, const CatalogTables& tables) {
    // A negative count is treated as zero, which writes an empty summary.
    const std::int32_t count = std::max<std::int32_t>(tables.volumeCount, 0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kSummaryRecordSize);
    for (std::int32_t i = 0; i < count; ++i) {
        EncodeSummaryRecord(tables.summaryTable[i],
                            std::span<std::uint8_t, kSummaryRecordSize>(
                                bytes.data() + static_cast<std::size_t>(i) * kSummaryRecordSize,
                                kSummaryRecordSize));
    }
    // Through a work file and an atomic replace: a failure keeps the old summary file whole.
    if (dos::WriteWholeFile(console.services.dos, tables.summaryPath, bytes) != dos::kOk) {
        ShowMessage(console, 7, 10, console.config.colourMessage,
                    "ERROR WRITING SUMMARY FILE... YOUR SUMMARY REPORT WON'T BE CORRECT", 1000, 250,
                    2000);
    }
}

// The label must match exactly, and the result is 1-based: a match in the first entry returns 1.
int FindVolume(const CatalogTables& tables, std::string_view label) {
    for (int i = 0; i < tables.volumeCount; ++i) {
        if (tables.summaryTable[i].label.view() == label) return i + 1;
    }
    return -1;
}

void WaitForCatalogDisk(Console& console, const CatalogTables& tables) {
    // The loop ends only when the catalog file opens; a key press simply retries.
    for (;;) {
        dos::File file;
        if (console.services.dos.Open(tables.catalogPath, dos::OpenMode::kRead,
                                      static_cast<std::int32_t>(kCatalogRecordSize),
                                      file) == dos::kOk) {
            file.Close();
            return;
        }
        ClearWorkWindow(console);
        WriteIn(console, 13, 9, console.config.colourMessage,
                "Insert Diskette With VOLTARY Catalog Files In Catalog Drive");
        WriteIn(console, 25, 11, console.config.colourMessage, "And Strike Any Key When Ready.");
        Beep(console, 1000, 200);
        ReadKey(console);
    }
}

}  // namespace voltary
