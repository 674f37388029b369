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

struct Query {
    int kind;
    bool skipsMembers;  // archive members are left out while extraction is off
    std::string_view progress;
    int progressColumn;
};

constexpr Query kVolumeQuery{kReportVolume, true, "Scanning For Matching Files... ", 22};
constexpr Query kArchiveQuery{kReportArchive, false, "Scanning For Matching Files... ", 22};
constexpr Query kWildcardQuery{kReportWildcard, true, "Scanning For Matching Files... ", 22};
constexpr Query kCommentQuery{kReportComment, true, "Scanning For Matching Comments... ", 20};

bool Skipped(const Cataloguer& c, const CatalogRecord& record, bool skipsMembers) {
    return skipsMembers && c.settings.archiveExtraction == 0 && record.IsMember();
}

// Every record of the catalog in catalog order through the transfer buffer.
void ReadWholeCatalog(Cataloguer& c, const EachRecord& each) {
    CatalogBuffersGet(c.catalog, false, kCatalogReserve);
    CheckIo(CatalogOpenInput(c.catalog));
    for (std::int16_t n = 0; n < c.fileCount; ++n) {
        if (!CatalogReadNext(c.catalog) || !each(c.catalog.current, n)) break;
    }
    c.catalog.input.Close();
    CatalogBuffersFree(c.catalog, false);
}

// The progress message of a scan with its running count.
class ScanProgress {
  public:
    ScanProgress(Cataloguer& c, std::string_view text, int column)
        : c_(c), column_(column + static_cast<int>(text.size())) {
        ClearWorkWindow(c);
        WriteIn(c, column, 10, c.config.colourPrompt, text);
        Show(0);
    }
    void Show(std::int32_t count) {
        if (!c_.settings.statusIndicators || count == shown_) return;
        const std::string text = std::to_string(count);
        WriteIn(c_, column_, 10, c_.config.colourMessage,
                Repeat(5 - static_cast<int>(text.size()), ' ') + text);
        shown_ = count;
    }

  private:
    Cataloguer& c_;
    int column_;
    std::int32_t shown_ = -1;
};

void OpenForList(Cataloguer& c) {
    if (c.indexCount > 0) CheckIo(CatalogOpenInput(c.catalog));
    ListScreen(c);
}

void ScanToIndex(Cataloguer& c, const Query& query, const RecordTest& test) {
    ScanProgress progress(c, query.progress, query.progressColumn);
    c.indexCount = 0;
    ReadWholeCatalog(c, [&](CatalogRecord& record, std::int16_t n) {
        if (!Skipped(c, record, query.skipsMembers) && test(record)) {
            AddToIndex(c, n);
            progress.Show(c.indexCount);
        }
        return true;
    });
}

void ScanToList(Cataloguer& c, const Query& query, const RecordTest& test) {
    ScanToIndex(c, query, test);
    OpenForList(c);
}

// False when the listing did not start or Esc ended it.
bool PrintMatches(Cataloguer& c, const Query& query, const std::string& context,
                  const RecordTest& test) {
    PrintedListing listing;
    listing.out.wildcard = listing.out.searchText = context;
    if (!StartListing(c, listing)) return false;
    bool aborted = false;
    ReadWholeCatalog(c, [&](CatalogRecord& record, std::int16_t) {
        if (EscPending(c)) {
            aborted = true;
            return false;
        }
        if (!Skipped(c, record, query.skipsMembers) && test(record))
            PrintListingRecord(c, listing, record, query.kind);
        return true;
    });
    if (aborted)
        FinishListing(c, listing);
    else
        EndListing(c, listing);
    return !aborted;
}

// Screen: scans and lists. Printed: false when the query is to end.
bool RunQuery(Cataloguer& c, bool print, const Query& query, const std::string& context,
              const RecordTest& test) {
    if (print) return PrintMatches(c, query, context, test);
    ScanToList(c, query, test);
    return true;
}

bool HasWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

bool AskPattern(Cataloguer& c, const Prompt& prompt, std::string& pattern) {
    ClearWorkWindow(c);
    WriteIn(c, prompt.column, prompt.row, c.config.colourPrompt, prompt.text);
    if (!prompt.hint.empty()) WriteIn(c, 23, 12, c.config.colourMessage, prompt.hint);
    EditField field;
    field.column = prompt.fieldColumn;
    field.row = prompt.fieldRow;
    field.maxLength = prompt.length;
    field.upperCase = true;
    const EditResult result = EditLine(c, field, pattern);
    if (result.escaped) return false;
    pattern = Trim(result.text);
    return true;
}

bool AskFilespec(Cataloguer& c, std::string& filespec) {
    constexpr Prompt kPrompt{"Enter Filespec To Match ==>", 20, 10, 48, 10, 12};
    if (!AskPattern(c, kPrompt, filespec)) return false;
    if (filespec.empty()) filespec = "*.*";
    if (filespec.find('.') == std::string::npos && filespec.size() <= 10) filespec += ".*";
    SetColours(c, c.config.colourFieldFg, c.config.colourFieldBg);
    WriteAt(c, 48, 10, Fit(filespec, 12));
    return true;
}

bool AskVolume(Cataloguer& c, std::string& entry, std::string& pattern) {
    constexpr Prompt kPrompt{"Enter Volume To Match ==>",        21, 9, 47, 9, 11,
                             "Leave Blank To Select From A List"};
    pattern.clear();
    if (!AskPattern(c, kPrompt, entry)) return false;
    if (entry.empty()) {
        entry = Trim(VolumePicker(c));
        if (entry.empty()) return false;
    }
    pattern = Fit(entry, 11);
    if (!HasWildcards(pattern) && FindVolume(c, pattern) < 0) {
        ShowMessage(c, 26, 10, c.config.colourMessage + 16, "VOLUME NOT FOUND IN CATALOG", 800, 250,
                    2000);
        pattern.clear();
    }
    return true;
}

void FilesForVolume(Cataloguer& c, bool print) {
    std::string entry, pattern;
    for (;;) {
        if (!AskVolume(c, entry, pattern)) return;
        if (pattern.empty()) {
            if (print) return;
            continue;
        }
        RunQuery(c, print, kVolumeQuery, pattern,
                 [&](CatalogRecord& record) { return VolumeMatches(record, pattern); });
        if (print) return;
    }
}

void FilesForArchive(Cataloguer& c, bool print) {
    constexpr Prompt kPrompt{"Enter Archive To List ==>", 23, 10, 49, 10, 8};
    std::string entry;
    for (;;) {
        if (!AskPattern(c, kPrompt, entry)) return;
        const std::string pattern = entry.empty() ? std::string(kNoArchive) : entry;
        if (!RunQuery(c, print, kArchiveQuery, pattern,
                      [&](CatalogRecord& record) { return ArchiveMatches(record, pattern); }))
            return;
    }
}

void FilesByWildcard(Cataloguer& c, bool print) {
    std::string filespec = "*.*";
    for (;;) {
        if (!AskFilespec(c, filespec)) return;
        if (print) return PrintWildcardListing(c, filespec);
        ScanToList(c, kWildcardQuery,
                   [&](CatalogRecord& record) { return WildcardMatches(record, filespec); });
    }
}

void PrintWildcardListing(Cataloguer& c, const std::string& filespec) {
    PrintMatches(c, kWildcardQuery, filespec,
                 [&](CatalogRecord& record) { return WildcardMatches(record, filespec); });
}

void FilesByComment(Cataloguer& c, bool print) {
    constexpr Prompt kPrompt{"Enter Comment To Match ==>", 11, 10, 38, 10, 30};
    std::string pattern;
    for (;;) {
        if (!AskPattern(c, kPrompt, pattern)) return;
        if (!RunQuery(c, print, kCommentQuery, pattern, [&](CatalogRecord& record) {
                if (!CommentContains(record, pattern)) return false;
                record.comment.assign(UpperComment(record));
                return true;
            }))
            return;
    }
}

void IndexMatchingFiles(Cataloguer& c, const std::function<bool(CatalogRecord&)>& test) {
    ScanToIndex(c, kWildcardQuery, test);
}

void FindUniqueOrDuplicates(Cataloguer& c, UniqueDuplicateScan::Find find, bool show) {
    const bool unique = find == UniqueDuplicateScan::Find::kUnique;
    ClearWorkWindow(c);
    WriteIn(c, 11, 10, c.config.colourPrompt,
            "Use Filesize In Determining Duplicate/Unique Files? ");
    const bool useSize = AskYesNo(c, c.config.colourPrompt, c.config.colourMessage, false);
    ScanProgress progress(
        c, unique ? "Scanning For Unique Files... " : "Scanning For Duplicate Files... ",
        unique ? 23 : 21);
    c.indexCount = 0;
    UniqueDuplicateScan scan(find, useSize,
                             [&](const CatalogRecord&, std::int16_t n) { AddToIndex(c, n); });
    ReadWholeCatalog(c, [&](CatalogRecord& record, std::int16_t n) {
        if (!Skipped(c, record, true)) {
            scan.Next(record, n);
            progress.Show(scan.Count());
        }
        return true;
    });
    scan.Finish();
    progress.Show(scan.Count());
    if (show) OpenForList(c);
}

}  // namespace voltary
