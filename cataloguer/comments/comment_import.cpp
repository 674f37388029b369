/*
 * Imports comments from a fixed-column text file into catalog records whose comment is empty. The
 * feed stage of an external sort parses each line into a 70-byte entry. Its take stage walks the
 * sorted entries and the catalog side by side, writes each matched comment into its record and
 * adds that record to the record index table. The catalog's buffers are taken before the sort and
 * freed after it. The comment editor runs only when the whole text file was read and the sort
 * succeeded.
 */
#include "cataloguer/comments/comment_import.h"

#include <algorithm>
#include <span>
#include <string>

#include "cataloguer/comments/catalog_update.h"
#include "cataloguer/comments/comment_editor.h"
#include "cataloguer/comments/settings_screen.h"
#include "cataloguer/comments/text_bytes.h"
#include "cataloguer/reports/list_screen.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/runtime_error.h"
#include "common/external_sort.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

constexpr std::size_t kLongestLine = 255;
// The largest std::int16_t, which is the type of record numbers in the merge; no more entries are
// fed and no more catalog records are walked than this.
constexpr std::int32_t kMostLines = 32767;
// Byte offsets of the counted texts in an encoded entry: the name takes 1+12 bytes, so the
// subdirectory starts at 13, the volume at 13+1+13 = 27 and the comment at 27+1+11 = 39, ending at
// 39+1+30 = 70.
constexpr std::size_t kSubdirectoryAt = 13, kVolumeAt = 27, kCommentAt = 39;

const std::string kNoSubdirectory(13, '\xFF');
const std::string kNoVolume(11, '\xFF');

// Characters first to last (from 1) of the line; fewer when the line is shorter.
std::string_view Columns(std::string_view line, int first, int last) {
    // A first column of 0 (an unused field), a start past the line's end or a reversed range gives
    // an empty view; substr clamps the end, so on "ABC" columns 2 to 10 give "BC".
    if (first < 1 || static_cast<std::size_t>(first) > line.size() || last < first) return {};
    return line.substr(static_cast<std::size_t>(first) - 1,
                       static_cast<std::size_t>(last - first + 1));
}

// The padded 8.3 form of a name as a listing shows it: "NAME.EXT", or the name and the
// extension in the columns of a DOS directory listing ("COMMAND  COM").
std::string PaddedName(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) return Fit(name.substr(0, dot), 8) + Fit(name.substr(dot), 4);
    // The column form: index 8 is the gap between name and extension, so "COMMAND  COM" gives
    // "COMMAND ", a dot and "COM", the same text as the dotted "COMMAND.COM" gives above.
    if (name.size() > 8)
        return name.substr(0, 8) + "." + Fit(name.substr(std::min<std::size_t>(9, name.size())), 3);
    // A short name with no dot keeps an empty extension: "README" becomes the name fitted to 8
    // columns, then a dot and three spaces.
    return Fit(name, 8) + ".   ";
}

std::string Upper(std::string text) {
    UpperCase(text);
    return text;
}

// The counted characters of a text of capacity N at `at`.
std::string_view TextAt(const std::uint8_t* at, std::size_t capacity) {
    return std::string_view(reinterpret_cast<const char*>(at + 1),
                            std::min<std::size_t>(at[0], capacity));
}

// File name, then volume, then subdirectory.
bool EntryBefore(const void*, const std::uint8_t* a, const std::uint8_t* b) {
    // Compares name, volume and subdirectory in the order EntryKey joins them, so the entries
    // reach MergeComments in the order its key comparison expects.
    if (const int name = CompareText(TextAt(a, 12), TextAt(b, 12)); name != 0) return name < 0;
    if (const int volume = CompareText(TextAt(a + kVolumeAt, 11), TextAt(b + kVolumeAt, 11));
        volume != 0)
        return volume < 0;
    return CompareText(TextAt(a + kSubdirectoryAt, 13), TextAt(b + kSubdirectoryAt, 13)) < 0;
}

// The catalog record's key as the entry asks for it: a volume or subdirectory that the
// entry leaves out is left out of the record's key too.
std::string RecordKey(const CatalogRecord& record, const ImportEntry& entry) {
    // When the entry holds the all-255 marker for a field, the record's key carries the same
    // marker there, so only the fields the text file gives take part in the match.
    std::string key(record.fileName.view());
    key += entry.volume.view() == kNoVolume ? kNoVolume : std::string(record.volumeId.view());
    key += entry.subdirectory.view() == kNoSubdirectory ? kNoSubdirectory
                                                        : std::string(record.subdirectory.view());
    return key;
}

std::string EntryKey(const ImportEntry& entry) {
    return entry.fileName.str() + entry.volume.str() + entry.subdirectory.str();
}

// Lines of a text file, each cut to 255 characters.
class LineReader {
  public:
    explicit LineReader(dos::File& file) : file_(file) {}

    // False at the end of the file or on a read error.
    bool Next(std::string& line) {
        line.clear();
        bool any = false;
        for (;;) {
            // The buffer is refilled when used up; at end of file or on an error the characters
            // read so far are returned, so a last line without a newline is still kept.
            if (at_ == held_ && !Fill()) return any;
            any = true;
            const char ch = static_cast<char>(buffer_[at_++]);
            if (ch == '\n') break;
            // One character past the limit is kept so that a '\r' at position 256 is removed
            // before the cut below.
            if (line.size() < kLongestLine + 1) line += ch;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line.resize(std::min(line.size(), kLongestLine));
        return true;
    }
    bool Failed() const { return failed_; }

  private:
    // A read error is recorded in failed_ and then treated as the end of the file, so Next stops
    // and the caller must check Failed afterwards.
    bool Fill() {
        std::int32_t done = 0;
        if (file_.Read(buffer_.data(), static_cast<std::int32_t>(buffer_.size()), done) !=
            dos::kOk) {
            failed_ = true;
            done = 0;
        }
        at_ = 0;
        held_ = static_cast<std::size_t>(done);
        return held_ > 0;
    }

    dos::File& file_;
    std::array<std::uint8_t, 4096> buffer_{};
    std::size_t at_ = 0, held_ = 0;
    bool failed_ = false;
};

void Aborted(Console& console, int column, const std::string& text, int waitMilliseconds) {
    WriteIn(console, column, 13, console.config.colourMessage + 16, text);
    Beep(console, 1000, 250);
    Pause(console, waitMilliseconds);
}

// Feeds the entries of the text file's lines to the sort; true when the whole file was read.
bool FeedLines(Console& console, ExternalSort& sort, const ImportSettings& settings,
               const std::string& name) {
    dos::File file;
    dos::Error opened = console.services.dos.Open(name, dos::OpenMode::kRead, 1, file);
    // A bare name, with no drive or path separator, that is not found as given is looked for in
    // the catalog directory.
    if (opened != dos::kOk && name.find_first_of(":\\") == std::string::npos)
        opened = console.services.dos.Open(console.config.catalogDirectory + name,
                                           dos::OpenMode::kRead, 1, file);
    if (opened != dos::kOk) {
        Aborted(console, 22, "Error Opening Text File... Aborted.", 3000);
        return false;
    }
    LineReader reader(file);
    std::string line;
    std::int32_t fed = 0;
    while (reader.Next(line)) {
        // Past 32767 entries the file is still read to its end, so a later read error is still
        // reported, but nothing more is fed.
        if (fed >= kMostLines) continue;
        if (const std::optional<ImportEntry> entry = ParseImportLine(line, settings)) {
            sort.SortFeed(EncodeImportEntry(*entry).data());
            ++fed;
        }
    }
    file.Close();
    if (reader.Failed()) {
        Aborted(console, 18, "Error Reading File " + name + "... Aborted.", 2000);
        return false;
    }
    return true;
}

// Walks the catalog and the sorted entries together; a record whose comment is empty takes
// the comment of the entry with its key, and goes into the record index table.
void MergeComments(Cataloguer& cataloguer, ExternalSort& sort) {
    // The index is emptied first, so afterwards it holds only the records that received a comment.
    cataloguer.tables.indexCount = 0;
    OpenCatalogForUpdate(cataloguer);
    std::int32_t records = 0;
    CheckIo(cataloguer.tables.catalog.input.Size(records));
    records = std::min(records, kMostLines);
    ImportEntryBytes bytes{};
    ImportEntry entry;
    const auto takeEntry = [&] {
        if (sort.SortEnd()) return false;
        sort.SortTake(bytes.data());
        entry = DecodeImportEntry(bytes);
        return true;
    };
    CatalogRecord record;
    std::int16_t n = 0;
    const auto nextRecord = [&](std::int16_t at) {
        n = at;
        if (n >= records) return;
        dos::Error error = dos::kOk;
        const std::uint8_t* held = CatalogRecordAt(
            cataloguer.tables.catalog, cataloguer.tables.catalog.input, n, records, error);
        CheckIo(error);
        CatalogRecordBytes bytes{};
        // A record missing from a file shorter than it was is taken as blank.
        if (held != nullptr) std::copy_n(held, kCatalogRecordSize, bytes.begin());
        DecodeCatalogRecord(std::span<const std::uint8_t, kCatalogRecordSize>(bytes), record);
    };
    bool haveEntry = takeEntry();
    nextRecord(0);
    // A merge of two ascending sequences. A smaller record key moves on to the next record, a
    // greater one drops the entry, and an equal one moves both on, so each entry serves at most
    // one record. The walk ends when either side runs out. For example, entries A and C against
    // records A, B, C: A matches, B is passed and C matches.
    while (haveEntry && n < records) {
        const int order = CompareText(RecordKey(record, entry), EntryKey(entry));
        if (order < 0) {
            nextRecord(static_cast<std::int16_t>(n + 1));
            continue;
        }
        if (order == 0) {
            if (record.comment.view().empty()) {
                // Only records whose comment was empty enter the index, so the editor afterwards
                // shows exactly the records this import filled.
                AddToIndex(cataloguer.tables, n);
                record.comment = entry.comment;
                WriteCatalogRecordAt(cataloguer.tables, n, record);
            }
            nextRecord(static_cast<std::int16_t>(n + 1));
        }
        haveEntry = takeEntry();
    }
    CloseCatalogAfterUpdate(cataloguer.tables);
}

}  // namespace

ImportEntryBytes EncodeImportEntry(const ImportEntry& entry) {
    ImportEntryBytes bytes{};
    PutTextBytes(entry.fileName, bytes.data());
    PutTextBytes(entry.subdirectory, bytes.data() + kSubdirectoryAt);
    PutTextBytes(entry.volume, bytes.data() + kVolumeAt);
    PutTextBytes(entry.comment, bytes.data() + kCommentAt);
    return bytes;
}

ImportEntry DecodeImportEntry(const ImportEntryBytes& bytes) {
    ImportEntry entry;
    GetTextBytes(bytes.data(), entry.fileName);
    GetTextBytes(bytes.data() + kSubdirectoryAt, entry.subdirectory);
    GetTextBytes(bytes.data() + kVolumeAt, entry.volume);
    GetTextBytes(bytes.data() + kCommentAt, entry.comment);
    return entry;
}

std::optional<ImportEntry> ParseImportLine(std::string_view line, const ImportSettings& s) {
    if (line.find('\t') != std::string_view::npos) return std::nullopt;
    const auto columns = [&](int field) { return Columns(line, s.First(field), s.Last(field)); };
    // Name and comment are cut to 12 and 30 characters before trimming, and an empty result
    // rejects the line; with the default settings they are columns 14 to 25 and 84 to 113.
    const std::string name = Trim(Fit(columns(kNameColumns), 12));
    if (name.empty()) return std::nullopt;
    const std::string comment = Trim(Fit(columns(kCommentColumns), 30));
    if (comment.empty()) return std::nullopt;
    ImportEntry entry;
    entry.fileName.assign(Upper(PaddedName(name)));
    // A first column of 0 marks the field as unused and stores the all-255 marker, which RecordKey
    // mirrors so that the field matches any record.
    entry.subdirectory.assign(s.First(kSubdirectoryColumns) == 0
                                  ? kNoSubdirectory
                                  : Upper(Fit(columns(kSubdirectoryColumns), 13)));
    entry.volume.assign(s.First(kVolumeColumns) == 0 ? kNoVolume
                                                     : Upper(Fit(columns(kVolumeColumns), 11)));
    entry.comment.assign(comment);
    return entry;
}

void ImportComments(Cataloguer& cataloguer) {
    ImportSettings settings;
    if (!ImportSettingsScreen(cataloguer, settings)) return;
    const std::string name = Trim(settings.textFileName.view());
    ClearWorkWindow(cataloguer);
    // Centres the 34-character text plus the name in 78 columns: for "VOLTARY.LST" (11 characters)
    // the column is (78 - 45) / 2 + 1 = 17.
    WriteIn(cataloguer, (78 - (static_cast<int>(name.size()) + 34)) / 2 + 1, 10,
            cataloguer.config.colourPrompt, "Sorting And Merging Comments From " + name);
    ExternalSort sort(cataloguer.services.dos, cataloguer.services.memory);
    bool completed = false;
    // The merge reads the catalog in blocks: its buffer is taken before the sort sizes its
    // pages from what is left.
    CatalogBuffersGet(cataloguer.tables.catalog, false, kSortedReportReserve);
    // The feed stage reads the text file and EntryBefore orders the entries; the take stage merges
    // only when the feed reached the end of the file.
    const std::int16_t code = sort.SortRun(
        static_cast<std::int16_t>(kImportEntrySize),
        [&] { completed = FeedLines(cataloguer, sort, settings, name); }, EntryBefore, nullptr,
        [&] {
            if (completed) MergeComments(cataloguer, sort);
        });
    CatalogBuffersFree(cataloguer.tables.catalog, false);
    RefreshFreeMemory(cataloguer);
    if (code != kSortOk) {
        WriteIn(cataloguer, 20, 13, cataloguer.config.colourMessage + 16,
                "Error " + std::to_string(code) + " Has Ocurred During The Sort Phase");
        WriteIn(cataloguer, 29, 15, cataloguer.config.colourMessage, "Comment Import Aborted");
        Beep(cataloguer, 800, 250);
        Pause(cataloguer, 3000);
        return;
    }
    // After an open or read failure `completed` is false, so the editor is skipped as well as the
    // merge.
    if (completed) EditComments(cataloguer, true);
}

}  // namespace voltary
