#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cataloguer/cache/disk_cache.h"
#include "common/archive_time.h"
#include "common/catalog_file.h"
#include "common/summary_record.h"
#include "common/voltary_config.h"
#include "platform/services.h"
#include "platform/system/memory_budget.h"

namespace voltary {

// reportLocation values.
inline constexpr int kToScreen = 1, kToLpt1 = 2, kToLpt2 = 3, kToDisk = 4, kAskMe = 5;

// The settings every operation reads: set at start-up from the configuration record and
// the options, changed afterwards only by the settings menu.
struct RunSettings {
    int catalogDrive = 0;  // 0 = A:
    bool statusIndicators = true;
    bool sameLabelWarning = true;
    int archiveExtraction = 1;  // 0 OFF, 1 ON, 2 QUERY
    int reportType = 0;         // 0 normal, 1 subdirectories, 2 comments
    int printerFormat = 0;      // 0 stats, 1 comments, 2 both
    bool pausesOn = true;
    bool aliasesOn = false;
    bool zipCommentUnextracted = true;
    bool autoComments = false;
    bool mainZipCommentCopy = true;
    int reportLocation = kToScreen;
    bool initialPause = false;
    std::string activeCatalog = "VOLTARY";
};

struct Cataloguer;

// The operations of the main menu that live outside the shell. Each runs to its end and
// returns to the menu; an empty one does nothing. `print` is false for the screen.
struct MenuOperations {
    std::function<void(Cataloguer&)> labelADisk;
    std::function<void(Cataloguer&)> catalogADisk;
    std::function<void(Cataloguer&)> uncatalogADisk;
    std::function<void(Cataloguer&)> fileComments;
    std::function<void(Cataloguer&, int drive)> directoryOfDrive;
    std::function<void(Cataloguer&, bool print)> diskSummary;
    std::function<void(Cataloguer&, bool print)> filesForVolume;
    std::function<void(Cataloguer&, bool print)> filesForArchive;
    std::function<void(Cataloguer&, bool print)> filesByWildcard;
    std::function<void(Cataloguer&)> sortedListings;
    std::function<void(Cataloguer&, bool print)> filesByComment;
    std::function<void(Cataloguer&)> dosShell;  // empty: the program's own DOS shell
};

// The one state object of the cataloguer, owned by main: the configuration record, the
// run-time settings, the tables and the current records, with the platform services.
struct Cataloguer {
    Cataloguer(const dos::Services& services, const VoltaryConfig& configuration)
        : sv(services),
          config(configuration),
          catalog(services.dos, services.memory),
          diskCache(services.dos.Bios(), services.dos, services.memory) {}
    Cataloguer(const Cataloguer&) = delete;
    Cataloguer& operator=(const Cataloguer&) = delete;

    dos::Services sv;
    VoltaryConfig config;  // its colours are replaced by the built-in set on a mono display
    RunSettings settings;
    MenuOperations operations;

    // DOS facts taken at start-up.
    int startDrive = 0;
    int lastDrive = 0;
    std::string startDirectory;  // "C:\DIR\SUB" of startDrive at start

    // The active catalog's files: catalogDirectory + activeCatalog + extension.
    std::string summaryPath, catalogPath, newPath, dirPath;
    std::string importSettingsName = "VOLTARY.SET";

    std::int16_t volumeCount = 0;  // records in the summary file
    std::int16_t fileCount = 0;    // records in the catalog file

    // The summary table (entries 0 .. volumeCount-1 valid) and the record index table,
    // sized once at start-up; the blocks hold their share of the memory budget.
    std::vector<SummaryRecord> summaryTable;
    std::vector<std::int16_t> recordIndex;
    std::int16_t indexCount = 0;
    dos::MemoryBlock summaryBlock, indexBlock;

    CatalogAccess catalog;  // buffered catalog access and the current catalog record
    DaylightSavingTable summerTime;

    DiskCache diskCache;     // the resident disk cache, on the BIOS disk service
    int cacheKilobytes = 0;  // shown in the status area
    bool cacheActive = false;

    int mainHighlight = 1;
    int progressCounter = 0;
    int scrollThumb = 1;
    std::uint8_t editorEndingKey = 0;

    // The comment editor's last accepted comment and its column mode, kept for the run.
    std::string lastComment;
    bool commentPathMode = true;

    // Lines that must stay readable on the user's terminal after the program ends (usage
    // text, orderly stops): main prints them once the full-screen mode is over.
    std::vector<std::string> leftBehind;
};

// Back to the drive and directory that were current at start-up.
void ReturnToStartDirectory(Cataloguer& c);

}  // namespace voltary
