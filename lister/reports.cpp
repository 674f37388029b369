/*
 * Produces the lister's reports. Each catalog report first counts the catalog's records, then
 * writes its header, then reads the records in catalog order and writes a listing line for each
 * record its filter keeps. RunLister reserves the shared read buffer from the memory budget before
 * any report runs and releases it afterwards; the catalog reader and the summary report both read
 * through that buffer. SetCatalogFiles must run before RunLister, because the reports open
 * catalogPath and summaryPath. Every function returns an exit code, kExitDone when the report was
 * written whole.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <span>

#include "common/external_sort.h"
#include "common/record_filters.h"
#include "common/report_lines.h"
#include "common/report_titles.h"
#include "common/sort_keys.h"
#include "common/summary_row.h"
#include "common/text_forms.h"
#include "common/unique_duplicate.h"
#include "lister/catalog_reader.h"
#include "lister/lister.h"

namespace volview {
namespace {

using voltary::CatalogRecord;
using EachRecord = std::function<void(const CatalogRecord& record, std::int16_t recordNumber)>;
using RecordBytes = std::span<const std::uint8_t, voltary::kCatalogRecordSize>;
using EachRecordBytes = std::function<void(RecordBytes bytes, std::int16_t recordNumber)>;

// Once at the top: no page breaks, numbers, printer texts or form feeds in the lister.
void WriteHeader(Lister& lister, int kind, std::string_view context) {
    // The catalog name is passed through Fit with width 8, so the top line keeps the same layout
    // for every name.
    lister.out.Line("        ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: " +
                    voltary::Fit(lister.options.catalogName, 8));
    lister.out.Line();
    // The title takes the report kind, its context (a volume label, archive or file pattern, or
    // nothing) and the time read once from the lister's clock.
    lister.out.Line(voltary::ReportTitleLine(kind, context, lister.clock.Now()));
    lister.out.Line();
}

// File reports add the column header for the printer format chosen by /P; the summary report calls
// WriteHeader alone and writes its own column line.
void WriteFileHeader(Lister& lister, int kind, std::string_view context) {
    WriteHeader(lister, kind, context);
    lister.out.Line(voltary::ColumnHeaderLine(lister.options.printerFormat));
    lister.out.Line();
}

// LineBy lets AppendListingLine write into the output block itself, so no string is built for each
// record.
void WriteRecord(Lister& lister, const CatalogRecord& record) {
    lister.out.LineBy([&](std::string& text) {
        voltary::AppendListingLine(text, record, lister.options.printerFormat);
    });
}

// A catalog that cannot be counted is reported as an open error, before any header is written.
int CountCatalog(Lister& lister, std::int32_t& count) {
    CatalogReader reader(lister.dos, lister.readBuffer);
    if (reader.CountRecords(lister.catalogPath, count)) return kExitDone;
    lister.out.Line("VOLVIEW: Error Opening Catalog File " + lister.catalogPath);
    return kExitFileError;
}

// Hands the bytes of `count` records in catalog order to `each`.
int ReadCatalogBytes(Lister& lister, std::int32_t count, const EachRecordBytes& each) {
    // Each pass opens its own reader, so a report that counts first opens the catalog twice.
    // Reading stops at the first record that cannot be read; the records already handed to `each`
    // stay written.
    CatalogReader reader(lister.dos, lister.readBuffer);
    if (!reader.Open(lister.catalogPath)) {
        lister.out.Line("VOLVIEW: Error Opening Catalog File " + lister.catalogPath);
        return kExitFileError;
    }
    for (std::int32_t n = 0; n < count; ++n) {
        const std::uint8_t* bytes = reader.Next();
        if (bytes == nullptr) {
            lister.out.Line("VOLVIEW: Error reading catlalog file.");
            return kExitFileError;
        }
        each(RecordBytes(bytes, voltary::kCatalogRecordSize), static_cast<std::int16_t>(n));
    }
    return kExitDone;
}

int ReadCatalog(Lister& lister, std::int32_t count, const EachRecord& each) {
    // `each` sees the same object every time, so it must copy the record to keep or change it, as
    // the comment report does.
    CatalogRecord record;  // one for the whole pass, decoded into field by field
    return ReadCatalogBytes(lister, count, [&](RecordBytes bytes, std::int16_t n) {
        voltary::DecodeCatalogRecord(bytes, record);
        each(record, n);
    });
}

// Every record that `each` writes, in catalog order, under the header of `kind`.
int FileReport(Lister& lister, int kind, std::string_view context, const EachRecord& each) {
    std::int32_t count = 0;
    // Counting first means a catalog that cannot be opened yields only the error message, with no
    // header above it.
    if (const int code = CountCatalog(lister, count); code != kExitDone) return code;
    WriteFileHeader(lister, kind, context);
    return ReadCatalog(lister, count, each);
}

int SortedReport(Lister& lister, int everythingKey) {
    std::int32_t count = 0;
    if (const int code = CountCatalog(lister, count); code != kExitDone) return code;
    // Sort keys are one above the /E number. For example, /E1 (file extension) gives sort key
    // value 2. Key 0 never gets here, because RunReport lists /E0 unsorted.
    const auto key = static_cast<voltary::SortKey>(everythingKey + 1);
    voltary::ExternalSort sort(lister.dos, lister.memory);
    // One buffer serves both directions: input encodes each record and its number into it before
    // feeding, and output receives each sorted item into it and decodes its first
    // kCatalogRecordSize bytes as the record.
    std::array<std::uint8_t, voltary::kSortItemSize> item{};
    // A read error stops the report; the sort still runs to its end so that its work
    // file is removed, and the output then writes nothing.
    int readCode = kExitDone;
    // SortRun calls input and output itself, input before output.
    const auto input = [&] {
        readCode = ReadCatalogBytes(lister, count, [&](RecordBytes bytes, std::int16_t n) {
            voltary::EncodeSortItem(bytes, n, item);
            sort.SortFeed(item.data());
        });
    };
    const auto output = [&] {
        if (readCode != kExitDone) return;
        // The title kind is the wildcard kind offset by the key; for example, /E3 gives
        // kReportWildcard + 3.
        WriteFileHeader(lister, voltary::kReportWildcard + everythingKey, "");
        CatalogRecord record;
        // Output takes exactly `count` items, which is the number input fed when no read error
        // stopped it.
        for (std::int32_t n = 0; n < count; ++n) {
            sort.SortTake(item.data());
            voltary::DecodeCatalogRecord(RecordBytes(item.data(), voltary::kCatalogRecordSize),
                                         record);
            WriteRecord(lister, record);
        }
    };
    const std::int16_t code = sort.SortRun(static_cast<std::int16_t>(voltary::kSortItemSize), input,
                                           voltary::SortItemOrderFor(key), nullptr, output);
    // A read error wins over the sort's code, since its message has already been written.
    if (readCode != kExitDone) return readCode;
    if (code != voltary::kSortOk) {
        lister.out.Line();
        // A sort failure yields kExitFailed rather than the file-error code.
        lister.out.Line("VOLVIEW: Sort error " + std::to_string(code) +
                        " occurred during the sort phase.");
        return kExitFailed;
    }
    return kExitDone;
}

int UniqueDuplicateReport(Lister& lister, voltary::UniqueDuplicateScan::Find find, int kind) {
    // The scan receives every record with its number in catalog order and writes the records it
    // selects through the callback. With /SIZE the file size also counts in the comparison.
    voltary::UniqueDuplicateScan scan(
        find, lister.options.useSize,
        [&](const CatalogRecord& record, std::int16_t) { WriteRecord(lister, record); });
    const int code = FileReport(lister, kind, "", [&](const CatalogRecord& record, std::int16_t n) {
        scan.Next(record, n);
    });
    // Finish runs only after a complete pass, so the scan never ends on partial input.
    if (code == kExitDone) scan.Finish();
    return code;
}

int SummaryReport(Lister& lister) {
    // The header comes before the file is opened, so an open failure leaves the header followed by
    // the message.
    WriteHeader(lister, voltary::kReportSummary, "");
    lister.out.Line(voltary::kSummaryColumnHeader);
    lister.out.Line();
    dos::File file;
    if (lister.dos.Open(lister.summaryPath, dos::OpenMode::kRead, voltary::kSummaryRecordSize,
                        file) != dos::kOk) {
        lister.out.Line();
        lister.out.Line("VOLVIEW: Error opening summary file " + lister.summaryPath);
        return kExitFileError;
    }
    // A partial record at the end is not a record, as for the cataloguer's volume count.
    std::int32_t records = 0;
    // If the size cannot be read, the loop is skipped and the read error below is reported.
    bool readable = file.Size(records) == dos::kOk;
    // Read in blocks through the catalog buffer, which this report does not otherwise use.
    // After a failed block the rest goes one record at a time, so the rows before the bad
    // record are still written.
    std::int32_t block = kReadBufferBytes / voltary::kSummaryRecordSize;
    // A failed multi-record read sets block to 1, seeks back to record n and retries that stretch
    // one record at a time. Once block is 1, a failed read falls through: the rows it did return
    // are written, and done < wanted then ends the loop.
    for (std::int32_t n = 0; readable && n < records;) {
        const std::int32_t wanted = std::min(block, records - n);
        std::int32_t done = 0;
        if (file.Read(lister.readBuffer.data(), wanted, done) != dos::kOk && block > 1) {
            block = 1;
            readable = file.Seek(n) == dos::kOk;
            continue;
        }
        // The clamp keeps the row loop inside the buffer and the range of records asked for,
        // whatever count the read reports.
        done = std::clamp(done, 0, wanted);
        for (std::int32_t k = 0; k < done; ++k) {
            const std::uint8_t* bytes = lister.readBuffer.data() +
                                        static_cast<std::size_t>(k) * voltary::kSummaryRecordSize;
            lister.out.Line(" " + voltary::SummaryRow(voltary::DecodeSummaryRecord(
                                      std::span<const std::uint8_t, voltary::kSummaryRecordSize>(
                                          bytes, voltary::kSummaryRecordSize))));
        }
        n += done;
        // Records comes from the file size, so any short read means an error rather than the end
        // of the file.
        readable = done == wanted;
    }
    if (!readable) {
        lister.out.Line();
        lister.out.Line("VOLVIEW: Error reading summary file " + lister.summaryPath);
        return kExitFileError;
    }
    return kExitDone;
}

int RunReport(Lister& lister) {
    // Value holds the text given with the report option, for example the label after /V.
    const std::string& value = lister.options.value;
    switch (lister.options.report) {
        case Report::kSummary:
            return SummaryReport(lister);
        case Report::kVolume: {
            if (value.empty()) {
                lister.out.Line("VOLVIEW: nothing to do!");
                return kExitFailed;
            }
            // Matching uses the label fitted to 11 characters, while the header shows the label as
            // typed.
            const std::string pattern = voltary::Fit(value, 11);
            return FileReport(lister, voltary::kReportVolume, value,
                              [&](const CatalogRecord& record, std::int16_t) {
                                  if (voltary::VolumeMatches(record, pattern))
                                      WriteRecord(lister, record);
                              });
        }
        case Report::kArchive: {
            // With no archive given, the report lists the records that match kNoArchive.
            const std::string pattern = value.empty() ? std::string(voltary::kNoArchive) : value;
            return FileReport(lister, voltary::kReportArchive, pattern,
                              [&](const CatalogRecord& record, std::int16_t) {
                                  if (voltary::ArchiveMatches(record, pattern))
                                      WriteRecord(lister, record);
                              });
        }
        case Report::kWildcard: {
            // A spec without a dot gets ".*" appended. For example, /WREADME becomes README.*, and
            // an empty pattern becomes *.*.
            std::string filespec = value.empty() ? "*.*" : value;
            if (filespec.find('.') == std::string::npos) filespec += ".*";
            return FileReport(lister, voltary::kReportWildcard, voltary::Fit(filespec, 12),
                              [&](const CatalogRecord& record, std::int16_t) {
                                  if (voltary::WildcardMatches(record, filespec))
                                      WriteRecord(lister, record);
                              });
        }
        case Report::kComment:
            return FileReport(lister, voltary::kReportComment, value,
                              [&](const CatalogRecord& record, std::int16_t) {
                                  // Matching records are shown through a copy whose comment is
                                  // replaced by UpperComment's text; the record being read stays
                                  // unchanged.
                                  if (!voltary::CommentContains(record, value)) return;
                                  CatalogRecord shown = record;
                                  shown.comment.assign(voltary::UpperComment(record));
                                  WriteRecord(lister, shown);
                              });
        case Report::kEverything:
            // Key 0 (file name) lists the catalog in its stored order under the *.* wildcard
            // title, without sorting; keys 1 to 6 go through the external sort.
            if (lister.options.everythingKey != 0)
                return SortedReport(lister, lister.options.everythingKey);
            return FileReport(
                lister, voltary::kReportWildcard, voltary::Fit("*.*", 12),
                [&](const CatalogRecord& record, std::int16_t) { WriteRecord(lister, record); });
        case Report::kUnique:
            return UniqueDuplicateReport(lister, voltary::UniqueDuplicateScan::Find::kUnique,
                                         voltary::kReportUnique);
        case Report::kDuplicates:
            return UniqueDuplicateReport(lister, voltary::UniqueDuplicateScan::Find::kDuplicates,
                                         voltary::kReportDuplicates);
        // kNone, and any other value, falls through to "nothing to do".
        case Report::kNone:
            break;
    }
    lister.out.Line("VOLVIEW: nothing to do!");
    return kExitFailed;
}

}  // namespace

void SetCatalogFiles(Lister& lister, std::string catalogDirectory) {
    // A backslash is added unless the directory is empty or already ends in one. For example,
    // C:\CAT with catalog VOLTARY gives C:\CAT\VOLTARY.DTA and C:\CAT\VOLTARY.SUM; an empty
    // directory gives bare file names.
    if (!catalogDirectory.empty() && catalogDirectory.back() != '\\') catalogDirectory += '\\';
    const std::string base = catalogDirectory + lister.options.catalogName;
    lister.catalogPath = base + ".DTA";
    lister.summaryPath = base + ".SUM";
}

int RunLister(Lister& lister) {
    lister.out.Line();
    // The buffer is checked against free memory before it is allocated. It is released whatever
    // code the report returns.
    if (lister.memory.FreeBytes() < kReadBufferBytes) {
        lister.out.Line("VOLVIEW:  Not enough memory!");
        return kExitFailed;
    }
    lister.readBuffer = lister.memory.Allocate(kReadBufferBytes);
    const int code = RunReport(lister);
    lister.readBuffer.Release();
    return code;
}

}  // namespace volview
