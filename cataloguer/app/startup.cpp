/*
 * Runs the program from start to end. RunVoltary allocates the tables, sets the run-time state,
 * and applies the options, stopping with the usage text when one is unknown. It then pauses if
 * asked, starts the disk cache, connects the catalog-access callbacks, and chooses the catalog
 * when it was given as "?". Next it recovers and tests the two catalog files, draws the status
 * screen, reads the summary file and enters the main menu. Stops at start-up copy their lines into
 * leftBehind for main to print and return kExitStopped. HookOutAtEnd removes the disk-cache hook
 * on every way out, exceptions included.
 */
#include "cataloguer/app/startup.h"

#include <algorithm>

#include "cataloguer/app/catalog_dialog.h"
#include "cataloguer/app/main_menu.h"
#include "cataloguer/app/options.h"
#include "cataloguer/store/catalog_recovery.h"
#include "cataloguer/store/disk_cache_control.h"
#include "cataloguer/store/member_name_upgrade.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "common/catalog_record.h"
#include "common/summary_record.h"

namespace voltary {
namespace {

// Memory kept free beside the two tables for the rest of the program.
constexpr std::int64_t kProgramReserve = 26624 + 3150;

// Clears the screen, writes the non-empty lines, and keeps them for the user's terminal.
int OrderlyStop(Cataloguer& cataloguer, const std::vector<std::string>& lines) {
    dos::Screen& screen = cataloguer.services.screen;
    FullScreen(cataloguer);
    SetTextColour(cataloguer, 7);
    SetBackground(cataloguer, 0);
    screen.ClrScr();
    for (const std::string& line : lines) {
        // Empty lines are skipped on the screen and in leftBehind; the " " lines the callers pass
        // are kept as spacing.
        if (line.empty()) continue;
        screen.WriteLn(line);
        cataloguer.leftBehind.push_back(line);
    }
    NormalCursor(cataloguer);
    return kExitStopped;
}

// Lines written where the cursor stands, each on its own line.
void WriteLines(Console& console, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) console.services.screen.WriteLn(line);
}

bool AllocateTables(Cataloguer& cataloguer) {
    // Two bytes per file and 30 per disk, plus the reserve: 1000 files and 100 disks need 2000 +
    // 3000 + 29774 = 34774 free bytes. Start-up continues only when at least that much is free.
    const std::int64_t needed = static_cast<std::int64_t>(cataloguer.config.maxFiles) * 2 +
                                static_cast<std::int64_t>(cataloguer.config.maxDisks) * 30 +
                                kProgramReserve;
    if (cataloguer.services.memory.FreeBytes() < needed) return false;
    // Allocates the same per-disk and per-file sizes the check counted, and sizes the tables to
    // hold maxDisks empty summaries and maxFiles zero indexes.
    cataloguer.tables.summaryBlock = cataloguer.services.memory.Allocate(
        static_cast<std::size_t>(cataloguer.config.maxDisks) * 30);
    cataloguer.tables.indexBlock = cataloguer.services.memory.Allocate(
        static_cast<std::size_t>(cataloguer.config.maxFiles) * 2);
    cataloguer.tables.summaryTable.assign(cataloguer.config.maxDisks, SummaryRecord{});
    cataloguer.tables.recordIndex.assign(cataloguer.config.maxFiles, 0);
    return true;
}

void NoSuchDefaultDrive(Console& console) {
    const char letter = static_cast<char>('A' + console.config.defaultDrive);
    FullScreen(console);
    SetTextColour(console, 15);
    SetBackground(console, 0);
    console.services.screen.ClrScr();
    WriteLines(console, {std::string("This Computer Has No Drive ") + letter +
                             ":. It will be set to A: for this session.",
                         "Please check your configuration."});
    Beep(console, 1000, 250);
    Pause(console, 3000);
}

void SetUpRunTime(Cataloguer& cataloguer) {
    dos::Dos& dos = cataloguer.services.dos;
    // The start drive is recorded first, because FindLastDrive selects other drives while probing.
    // Selecting it afterwards puts the session back on it.
    cataloguer.start.drive = dos.CurrentDrive();
    cataloguer.start.lastDrive = FindLastDrive(dos);
    dos.SelectDisk(cataloguer.start.drive);
    cataloguer.settings.catalogDrive = cataloguer.config.defaultDrive;
    // A configured default beyond the last drive, say 5 on a machine whose last drive is 3, is
    // reported and replaced by drive A for this session.
    if (cataloguer.config.defaultDrive > cataloguer.start.lastDrive) {
        NoSuchDefaultDrive(cataloguer);
        cataloguer.settings.catalogDrive = 0;
    }
    std::string directory;
    dos.GetCurrentDirectory(0, directory);
    // With drive 2 and directory "VOLT" this gives "C:\VOLT".
    cataloguer.start.directory =
        std::string(1, static_cast<char>('A' + cataloguer.start.drive)) + ":\\" + directory;
    SetUpColours(cataloguer);
    cataloguer.settings.archiveExtraction = cataloguer.config.defaultExtraction;
    cataloguer.screen.progressCounter = 0;
    cataloguer.comments.importSettingsName = "VOLTARY.SET";
}

void InitialPause(Console& console) {
    WriteLines(
        console,
        {"", "Insert Diskette Containing (or To Contain) Catalog Files In Appropriate Drive.", "",
         "See Settings In VOLTCONF For Details.", "", "Hit Any Key When Ready."});
    ReadKey(console);
}

void SetUpDiskCache(Cataloguer& cataloguer) {
    // Reset first so a failed or skipped start leaves no cache marked active. A cacheBlocks of
    // zero or less skips the cache without any message.
    cataloguer.diskCache.kilobytes = 0;
    cataloguer.diskCache.active = false;
    if (cataloguer.config.cacheBlocks <= 0 ||
        StartDiskCache(cataloguer.diskCache, cataloguer.config, cataloguer.settings))
        return;
    FullScreen(cataloguer);
    cataloguer.services.screen.ClrScr();
    WriteLines(cataloguer, {"Unable to create disk cache... VOLTARY started without it.", "",
                            "It might be best to re-configure VOLTARY without the disk cache."});
    Beep(cataloguer, 1000, 250);
    Pause(cataloguer, 2000);
}

// Opens a file of the active catalog, creating it when it does not exist, and counts its
// records. False with the stop's lines filled in when it must not be used.
bool TestCatalogFile(Console& console, const RunSettings& settings, const std::string& path,
                     std::size_t recordSize, std::int32_t limit, std::string_view extension,
                     std::vector<std::string>& stop) {
    dos::Dos& dos = console.services.dos;
    const auto bytes = static_cast<std::int32_t>(recordSize);
    dos::File file;
    // Opened with the record size, so the size read below counts records.
    dos::Error result = dos.Open(path, dos::OpenMode::kRead, bytes, file);
    // Only a missing file is created: an existing one that cannot be opened keeps its data,
    // and the stop names it and the reason.
    if (result != dos::kOk && result != dos::kFileNotFound && result != dos::kPathNotFound) {
        stop = {" ",
                "Cannot open the catalog file " + path + ": " +
                    std::string(dos::ErrorText(result)) + ".",
                " ", "Program Halted."};
        return false;
    }
    if (result != dos::kOk) result = dos.Create(path, bytes, file);
    if (result != dos::kOk) {
        const std::string& directory = console.config.catalogDirectory;
        stop = {" ",
                "Cannot create catalog files in " +
                    (directory.empty() ? std::string("Current Directory") : directory),
                " ", "Program Halted."};
        return false;
    }
    std::int32_t records = 0;
    file.Size(records);
    file.Close();
    // More records than the table holds stops start-up; exactly the limit is accepted.
    if (records > limit) {
        stop = {" ",
                "Current disks/files per catalog settings are too small to accomodate the",
                "startup summary file (" + settings.activeCatalog + std::string(extension) +
                    ").  Consult the configuration section",
                "of the manual for details on setting this limit.",
                " ",
                "Program halted."};
        return false;
    }
    return true;
}

bool TestCatalogFiles(Cataloguer& cataloguer, std::vector<std::string>& stop) {
    // The summary file is tested first, and the data file only when that passes, so stop holds the
    // lines of the first failure.
    return TestCatalogFile(cataloguer, cataloguer.settings, cataloguer.tables.summaryPath,
                           kSummaryRecordSize, cataloguer.config.maxDisks, ".SUM", stop) &&
           TestCatalogFile(cataloguer, cataloguer.settings, cataloguer.tables.catalogPath,
                           kCatalogRecordSize, cataloguer.config.maxFiles, ".DTA", stop);
}

void ConnectCatalogAccess(Cataloguer& cataloguer) {
    // Both callbacks capture the cataloguer by reference and are called from inside catalog access
    // while the run goes on.
    cataloguer.tables.catalog.onFreeMemoryChanged = [&cataloguer] {
        RefreshFreeMemory(cataloguer);
    };
    cataloguer.tables.catalog.onUpdateFailed = [&cataloguer] {
        // In the work window even when a pass writes its lines into a smaller one; the
        // pass's window comes back afterwards for whatever it still shows.
        dos::Screen& screen = cataloguer.services.screen;
        // The current window is saved before WorkWindow replaces it and put back at the end of the
        // callback.
        const int left = screen.WindowLeft(), top = screen.WindowTop();
        const int right = screen.WindowRight(), bottom = screen.WindowBottom();
        WorkWindow(cataloguer);
        ClearWorkWindow(cataloguer);
        WriteIn(cataloguer, 2, 9, cataloguer.config.colourMessage,
                "I Have Encountered A Problem Updating The Catalog File (Disk May Be Full).");
        WriteIn(cataloguer, 2, 11, cataloguer.config.colourMessage,
                "The Catalog File Was Left Unchanged, But The Summary File Has Been Updated");
        Beep(cataloguer, 800, 250);
        Pause(cataloguer, 3000);
        screen.Window(left, top, right, bottom);
    };
}

// However the run ends (the menu, an orderly stop, a run-time error), the disk-service hook
// is out before control goes back.
class HookOutAtEnd {
  public:
    explicit HookOutAtEnd(Cataloguer& cataloguer) : cataloguer_(cataloguer) {}
    ~HookOutAtEnd() { cataloguer_.diskCache.cache.Remove(false); }
    // Not copyable, so the hook is removed once per run.
    HookOutAtEnd(const HookOutAtEnd&) = delete;
    HookOutAtEnd& operator=(const HookOutAtEnd&) = delete;

  private:
    Cataloguer& cataloguer_;
};

}  // namespace

// Uses the drive count that SelectDisk returns and probes from the highest down. A drive counts as
// present when, once selected, it is reported as current. With a count of 5, drive 4 failing and
// drive 3 answering, the result is 3. The starting drive is selected again on every path, and the
// result is 0 when no drive above A answers.
int FindLastDrive(dos::Dos& dos) {
    const int current = dos.CurrentDrive();
    const int count = dos.SelectDisk(current);
    for (int drive = count - 1; drive > 0; --drive) {
        dos.SelectDisk(drive);
        if (dos.CurrentDrive() == drive) {
            dos.SelectDisk(current);
            return drive;
        }
    }
    dos.SelectDisk(current);
    return 0;
}

int RunVoltary(Cataloguer& cataloguer, const std::vector<std::string>& parameters) {
    const HookOutAtEnd hookOut(cataloguer);
    std::string& directory = cataloguer.config.catalogDirectory;
    // "C:\CATS" becomes "C:\CATS\", so file names can be appended directly.
    if (!directory.empty() && directory.back() != '\\')
        directory = (directory + "\\").substr(0, 30);
    SetTextColour(cataloguer, 7);
    SetBackground(cataloguer, 0);

    // Allocation comes before anything else so a shortage stops before the status screen or any
    // catalog file.
    if (!AllocateTables(cataloguer)) {
        return OrderlyStop(
            cataloguer,
            {" ", "Cannot allocate enough memory to accomodate the current setting for the maximum",
             "number of disks/files. See the configuration section of the manual for details.", " ",
             "Program Halted.", " "});
    }
    // Set up before the options: the usage text needs lastDrive, and a drive option must override
    // the configured default set here.
    SetUpRunTime(cataloguer);

    if (!ApplyOptions(Tokenize(OptionText(cataloguer.services.environment, parameters)),
                      cataloguer.settings)) {
        // The usage text is written where the cursor stands and also kept for the user's terminal.
        for (const std::string& line :
             UsageLines(static_cast<char>('A' + cataloguer.start.lastDrive))) {
            cataloguer.services.screen.WriteLn(line);
            cataloguer.leftBehind.push_back(line);
        }
        return kExitStopped;
    }
    if (cataloguer.settings.initialPause) InitialPause(cataloguer);
    SetUpDiskCache(cataloguer);
    ConnectCatalogAccess(cataloguer);

    std::vector<std::string> stop;
    // Asking for the catalog needs the status screen and work window first; without a choice the
    // status screen waits until the files have passed their tests, so a stop is shown on a cleared
    // screen.
    const bool picked = cataloguer.settings.activeCatalog == "?";
    if (picked) {
        DrawStatusScreen(cataloguer);
        WorkWindow(cataloguer);
        if (ChooseStartupCatalog(cataloguer) == StartupChoice::kNoChoice) {
            // No catalog chosen ends the run without stop lines.
            RestoreScreen(cataloguer);
            return kExitStopped;
        }
    }
    // The file paths are built only now, from the catalog name that the options or the chooser
    // settled.
    DeriveFileNames(cataloguer.tables, cataloguer.config.catalogDirectory,
                    cataloguer.settings.activeCatalog);
    // Recovery runs before the files are tested, and its notice is shown only once the status
    // screen is up.
    const std::string notice = RecoverCatalogFiles(cataloguer, cataloguer.settings.activeCatalog);
    if (!TestCatalogFiles(cataloguer, stop)) return OrderlyStop(cataloguer, stop);
    if (!picked) DrawStatusScreen(cataloguer);
    ShowRecoveryNotice(cataloguer, notice);

    RefreshStatusValues(cataloguer);
    // The summary table is filled before member names are upgraded and before the menu uses it.
    ReadSummaryFile(cataloguer, cataloguer.tables);
    UpgradeMemberNames(cataloguer, cataloguer.tables);
    MainMenu(cataloguer);
    RestoreScreen(cataloguer);
    return kExitDone;
}

}  // namespace voltary
