#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cataloguer/cache/disk_cache.h"
#include "cataloguer/state/catalog_tables.h"
#include "cataloguer/state/console.h"
#include "cataloguer/state/run_settings.h"
#include "common/archive_time.h"

namespace voltary {

struct Cataloguer;

// The operations of the main menu that live outside the program's top. Each runs to its
// end and returns to the menu; an empty one does nothing. `print` is false for the screen.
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

// Where the program started: DOS facts taken at start-up.
struct StartingPoint {
    int drive = 0;
    int lastDrive = 0;
    std::string directory;  // "C:\DIR\SUB" of `drive` at start
};

// The resident disk cache and what the status area shows of it.
struct DiskCacheState {
    DiskCacheState(dos::BiosDisk& bios, dos::Dos& dos, dos::MemoryBudget& memory)
        : cache(bios, dos, memory) {}
    DiskCache cache;
    int kilobytes = 0;
    bool active = false;
};

// What the comment editor and the comment import keep for the whole run.
struct CommentState {
    std::string lastComment;  // the editor's last accepted comment
    bool pathMode = true;     // the editor shows paths (not dates and sizes)
    std::string importSettingsName = "VOLTARY.SET";
};

// The state of one run of the cataloguer, owned by main, split by concern: the console
// (services, colours, screen state) it is, the run-time settings, the active catalog's
// tables, the disk cache, and the menu's operations. An operation of the menu takes the
// whole; the pieces below it take only the parts they use.
struct Cataloguer : Console {
    Cataloguer(const dos::Services& platformServices, const VoltaryConfig& configuration)
        : Console(platformServices, configuration),
          tables(platformServices.dos, platformServices.memory),
          diskCache(platformServices.dos.Bios(), platformServices.dos, platformServices.memory) {}

    RunSettings settings;
    CatalogTables tables;
    StartingPoint start;
    DiskCacheState diskCache;
    CommentState comments;
    DaylightSavingTable summerTime;  // for the time stamps of DWC archives
    MenuOperations operations;

    // Lines that must stay readable on the user's terminal after the program ends (usage
    // text, orderly stops): main prints them once the full-screen mode is over.
    std::vector<std::string> leftBehind;
};

// Back to the drive and directory that were current at start-up.
void ReturnToStartDirectory(const dos::Services& services, const StartingPoint& start);

}  // namespace voltary
