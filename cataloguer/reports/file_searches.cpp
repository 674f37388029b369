/*
 * Runs the main menu's catalog queries. Each asks for a pattern, then passes every catalog record
 * through a test, either adding matching record numbers to the record index table for the list
 * screen or printing the matches. ReadWholeCatalog drives each pass through the transfer buffer,
 * Skipped drops archive members while extraction is off for queries that ask it, and ScanProgress
 * keeps a running count beside the scan message. Screen queries prompt again until Esc. Printed
 * volume and wildcard queries end after one listing, while archive and comment queries prompt
 * again unless the listing did not start or Esc cut it short.
 */
#include "cataloguer/reports/file_searches.h"

#include <functional>
#include <string_view>

#include "cataloguer/reports/list_screen.h"
#include "cataloguer/reports/printed_listing.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/line_editor.h"
#include "cataloguer/ui/runtime_error.h"
#include "cataloguer/ui/volume_picker.h"
#include "cataloguer/ui/yes_no.h"
#include "common/record_filters.h"
#include "common/report_titles.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// The test of a query on the current record; the comment query upper-cases the comment that
// it prints.
using RecordTest = std::function<bool(CatalogRecord& record)>;
// Called for each record in catalog order; false stops the pass.
using EachRecord = std::function<bool(CatalogRecord& record, std::int16_t recordNumber)>;

// Sets one query apart: kind is handed to PrintListingRecord, and progress and progressColumn
// place the scan message.
struct Query {
    int kind;
    bool skipsMembers;  // archive members are left out while extraction is off
    std::string_view progress;
    int progressColumn;
};

// With the 31-character text at column 22, the running count is drawn from column 53.
constexpr Query kVolumeQuery{kReportVolume, true, "Scanning For Matching Files... ", 22};
constexpr Query kArchiveQuery{kReportArchive, false, "Scanning For Matching Files... ", 22};
constexpr Query kWildcardQuery{kReportWildcard, true, "Scanning For Matching Files... ", 22};
constexpr Query kCommentQuery{kReportComment, true, "Scanning For Matching Comments... ", 20};

bool Skipped(const RunSettings& settings, const CatalogRecord& record, bool skipsMembers) {
    return skipsMembers && settings.archiveExtraction == 0 && record.IsMember();
}

// Every record of the catalog in catalog order through the transfer buffer.
void ReadWholeCatalog(CatalogTables& tables, const EachRecord& each) {
    // Buffers are taken and the input opened before the first record and released after the last,
    // so every pass starts at record 0. n is that 0-based number, and a failed read or a false
    // from each ends the pass early.
    CatalogBuffersGet(tables.catalog, false, kCatalogReserve);
    CheckIo(CatalogOpenInput(tables.catalog));
    for (std::int16_t n = 0; n < tables.fileCount; ++n) {
        if (!CatalogReadNext(tables.catalog) || !each(tables.catalog.current, n)) break;
    }
    tables.catalog.input.Close();
    CatalogBuffersFree(tables.catalog, false);
}

// The progress message of a scan with its running count.
class ScanProgress {
  public:
    ScanProgress(Cataloguer& cataloguer, std::string_view text, int column)
        : cataloguer_(cataloguer), column_(column + static_cast<int>(text.size())) {
        ClearWorkWindow(cataloguer);
        WriteIn(cataloguer, column, 10, cataloguer.config.colourPrompt, text);
        // shown_ starts at -1, so this first call draws 0 before any match is found.
        Show(0);
    }
    void Show(std::int32_t count) {
        // Nothing is drawn while status indicators are off or when the count has not changed since
        // the last call.
        if (!cataloguer_.settings.statusIndicators || count == shown_) return;
        const std::string text = std::to_string(count);
        WriteIn(cataloguer_, column_, 10, cataloguer_.config.colourMessage,
                Repeat(5 - static_cast<int>(text.size()), ' ') + text);
        shown_ = count;
    }

  private:
    Cataloguer& cataloguer_;
    int column_;
    std::int32_t shown_ = -1;
};

void OpenForList(Cataloguer& cataloguer) {
    // The catalog input is opened for the list screen only when the index holds matches.
    if (cataloguer.tables.indexCount > 0) CheckIo(CatalogOpenInput(cataloguer.tables.catalog));
    ListScreen(cataloguer);
}

void ScanToIndex(Cataloguer& cataloguer, const Query& query, const RecordTest& test) {
    ScanProgress progress(cataloguer, query.progress, query.progressColumn);
    cataloguer.tables.indexCount = 0;
    ReadWholeCatalog(cataloguer.tables, [&](CatalogRecord& record, std::int16_t n) {
        if (!Skipped(cataloguer.settings, record, query.skipsMembers) && test(record)) {
            AddToIndex(cataloguer.tables, n);
            progress.Show(cataloguer.tables.indexCount);
        }
        return true;
    });
}

void ScanToList(Cataloguer& cataloguer, const Query& query, const RecordTest& test) {
    ScanToIndex(cataloguer, query, test);
    OpenForList(cataloguer);
}

// False when the listing did not start or Esc ended it.
bool PrintMatches(Cataloguer& cataloguer, const Query& query, const std::string& context,
                  const RecordTest& test) {
    PrintedListing listing;
    // The pattern fills both the wildcard and the search text of the listing.
    listing.out.wildcard = listing.out.searchText = context;
    if (!StartListing(cataloguer, listing)) return false;
    bool aborted = false;
    ReadWholeCatalog(cataloguer.tables, [&](CatalogRecord& record, std::int16_t) {
        // Esc is checked before each record; once seen, the pass stops and FinishListing closes
        // the listing in place of EndListing.
        if (EscPending(cataloguer)) {
            aborted = true;
            return false;
        }
        if (!Skipped(cataloguer.settings, record, query.skipsMembers) && test(record))
            PrintListingRecord(cataloguer, cataloguer.settings, listing, record, query.kind);
        return true;
    });
    if (aborted)
        FinishListing(cataloguer, listing);
    else
        EndListing(cataloguer, listing);
    return !aborted;
}

// Screen: scans and lists. Printed: false when the query is to end.
bool RunQuery(Cataloguer& cataloguer, bool print, const Query& query, const std::string& context,
              const RecordTest& test) {
    // The screen path always returns true, so the calling loop prompts again.
    if (print) return PrintMatches(cataloguer, query, context, test);
    ScanToList(cataloguer, query, test);
    return true;
}

bool HasWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

bool AskPattern(Console& console, const Prompt& prompt, std::string& pattern) {
    ClearWorkWindow(console);
    WriteIn(console, prompt.column, prompt.row, console.config.colourPrompt, prompt.text);
    if (!prompt.hint.empty()) WriteIn(console, 23, 12, console.config.colourMessage, prompt.hint);
    EditField field;
    field.column = prompt.fieldColumn;
    field.row = prompt.fieldRow;
    field.maxLength = prompt.length;
    field.upperCase = true;
    const EditResult result = EditLine(console, field, pattern);
    if (result.escaped) return false;
    pattern = Trim(result.text);
    return true;
}

bool AskFilespec(Console& console, std::string& filespec) {
    constexpr Prompt kPrompt{"Enter Filespec To Match ==>", 20, 10, 48, 10, 12};
    if (!AskPattern(console, kPrompt, filespec)) return false;
    if (filespec.empty()) filespec = "*.*";
    // FOO becomes FOO.*, while a name of 11 or more characters without a point is kept as typed.
    if (filespec.find('.') == std::string::npos && filespec.size() <= 10) filespec += ".*";
    SetColours(console, console.config.colourFieldFg, console.config.colourFieldBg);
    WriteAt(console, 48, 10, Fit(filespec, 12));
    return true;
}

bool AskVolume(Cataloguer& cataloguer, std::string& entry, std::string& pattern) {
    constexpr Prompt kPrompt{"Enter Volume To Match ==>",        21, 9, 47, 9, 11,
                             "Leave Blank To Select From A List"};
    pattern.clear();
    if (!AskPattern(cataloguer, kPrompt, entry)) return false;
    if (entry.empty()) {
        // A blank entry opens the volume picker; picking nothing returns false, as Esc does.
        entry = Trim(VolumePicker(cataloguer, cataloguer.tables.Volumes()));
        if (entry.empty()) return false;
    }
    pattern = Fit(entry, 11);
    // A pattern with * or ? is kept even if no volume matches; only a plain name is checked with
    // FindVolume.
    if (!HasWildcards(pattern) && FindVolume(cataloguer.tables, pattern) < 0) {
        ShowMessage(cataloguer, 26, 10, cataloguer.config.colourMessage + 16,
                    "VOLUME NOT FOUND IN CATALOG", 800, 250, 2000);
        pattern.clear();
    }
    return true;
}

void FilesForVolume(Cataloguer& cataloguer, bool print) {
    std::string entry, pattern;
    for (;;) {
        if (!AskVolume(cataloguer, entry, pattern)) return;
        // An empty pattern makes a screen query prompt again and ends a printed one.
        if (pattern.empty()) {
            if (print) return;
            continue;
        }
        RunQuery(cataloguer, print, kVolumeQuery, pattern,
                 [&](CatalogRecord& record) { return VolumeMatches(record, pattern); });
        if (print) return;
    }
}

void FilesForArchive(Cataloguer& cataloguer, bool print) {
    constexpr Prompt kPrompt{"Enter Archive To List ==>", 23, 10, 49, 10, 8};
    std::string entry;
    for (;;) {
        if (!AskPattern(cataloguer, kPrompt, entry)) return;
        // A blank entry searches with kNoArchive as the pattern.
        const std::string pattern = entry.empty() ? std::string(kNoArchive) : entry;
        if (!RunQuery(cataloguer, print, kArchiveQuery, pattern,
                      [&](CatalogRecord& record) { return ArchiveMatches(record, pattern); }))
            return;
    }
}

void FilesByWildcard(Cataloguer& cataloguer, bool print) {
    // The filespec is kept across prompts, so the field shows the last one, starting at *.*.
    std::string filespec = "*.*";
    for (;;) {
        if (!AskFilespec(cataloguer, filespec)) return;
        if (print) return PrintWildcardListing(cataloguer, filespec);
        ScanToList(cataloguer, kWildcardQuery,
                   [&](CatalogRecord& record) { return WildcardMatches(record, filespec); });
    }
}

void PrintWildcardListing(Cataloguer& cataloguer, const std::string& filespec) {
    PrintMatches(cataloguer, kWildcardQuery, filespec,
                 [&](CatalogRecord& record) { return WildcardMatches(record, filespec); });
}

void FilesByComment(Cataloguer& cataloguer, bool print) {
    constexpr Prompt kPrompt{"Enter Comment To Match ==>", 11, 10, 38, 10, 30};
    std::string pattern;
    for (;;) {
        if (!AskPattern(cataloguer, kPrompt, pattern)) return;
        if (!RunQuery(cataloguer, print, kCommentQuery, pattern, [&](CatalogRecord& record) {
                if (!CommentContains(record, pattern)) return false;
                // A matching record's comment is upper-cased in the record itself before it is
                // indexed or printed.
                record.comment.assign(UpperComment(record));
                return true;
            }))
            return;
    }
}

void IndexMatchingFiles(Cataloguer& cataloguer, const std::function<bool(CatalogRecord&)>& test) {
    // Uses the wildcard query's settings: members are skipped while extraction is off, and the
    // matching-files message is shown.
    ScanToIndex(cataloguer, kWildcardQuery, test);
}

void FindUniqueOrDuplicates(Cataloguer& cataloguer, UniqueDuplicateScan::Find find, bool show) {
    const bool unique = find == UniqueDuplicateScan::Find::kUnique;
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 11, 10, cataloguer.config.colourPrompt,
            "Use Filesize In Determining Duplicate/Unique Files? ");
    const bool useSize = AskYesNo(cataloguer, cataloguer.config.colourPrompt,
                                  cataloguer.config.colourMessage, false);
    ScanProgress progress(
        cataloguer, unique ? "Scanning For Unique Files... " : "Scanning For Duplicate Files... ",
        unique ? 23 : 21);
    cataloguer.tables.indexCount = 0;
    UniqueDuplicateScan scan(find, useSize, [&](const CatalogRecord&, std::int16_t n) {
        AddToIndex(cataloguer.tables, n);
    });
    ReadWholeCatalog(cataloguer.tables, [&](CatalogRecord& record, std::int16_t n) {
        // Members are left out while extraction is off, whatever the query. Every other record
        // goes to the scan with its number, and the scan's callback adds records to the index.
        if (!Skipped(cataloguer.settings, record, true)) {
            scan.Next(record, n);
            progress.Show(scan.Count());
        }
        return true;
    });
    scan.Finish();
    // The count is drawn once more, so the value after Finish is what stays on screen.
    progress.Show(scan.Count());
    if (show) OpenForList(cataloguer);
}

}  // namespace voltary
