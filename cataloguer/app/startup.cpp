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
int OrderlyStop(Cataloguer& c, const std::vector<std::string>& lines) {
    dos::Screen& screen = c.sv.screen;
    FullScreen(c);
    SetTextColour(c, 7);
    SetBackground(c, 0);
    screen.ClrScr();
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        screen.WriteLn(line);
        c.leftBehind.push_back(line);
    }
    NormalCursor(c);
    return kExitStopped;
}

// Lines written where the cursor stands, each on its own line.
void WriteLines(Cataloguer& c, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) c.sv.screen.WriteLn(line);
}

bool AllocateTables(Cataloguer& c) {
    const std::int64_t needed = static_cast<std::int64_t>(c.config.maxFiles) * 2 +
                                static_cast<std::int64_t>(c.config.maxDisks) * 30 + kProgramReserve;
    if (c.sv.memory.FreeBytes() < needed) return false;
    c.summaryBlock = c.sv.memory.Allocate(static_cast<std::size_t>(c.config.maxDisks) * 30);
    c.indexBlock = c.sv.memory.Allocate(static_cast<std::size_t>(c.config.maxFiles) * 2);
    c.summaryTable.assign(c.config.maxDisks, SummaryRecord{});
    c.recordIndex.assign(c.config.maxFiles, 0);
    return true;
}

void NoSuchDefaultDrive(Cataloguer& c) {
    const char letter = static_cast<char>('A' + c.config.defaultDrive);
    FullScreen(c);
    SetTextColour(c, 15);
    SetBackground(c, 0);
    c.sv.screen.ClrScr();
    WriteLines(c, {std::string("This Computer Has No Drive ") + letter +
                       ":. It will be set to A: for this session.",
                   "Please check your configuration."});
    Beep(c, 1000, 250);
    Pause(c, 3000);
}

void SetUpRunTime(Cataloguer& c) {
    dos::Dos& dos = c.sv.dos;
    c.startDrive = dos.CurrentDrive();
    c.lastDrive = FindLastDrive(dos);
    dos.SelectDisk(c.startDrive);
    c.settings.catalogDrive = c.config.defaultDrive;
    if (c.config.defaultDrive > c.lastDrive) {
        NoSuchDefaultDrive(c);
        c.settings.catalogDrive = 0;
    }
    std::string directory;
    dos.GetCurrentDirectory(0, directory);
    c.startDirectory = std::string(1, static_cast<char>('A' + c.startDrive)) + ":\\" + directory;
    SetUpColours(c);
    c.settings.archiveExtraction = c.config.defaultExtraction;
    c.progressCounter = 0;
    c.importSettingsName = "VOLTARY.SET";
}

void InitialPause(Cataloguer& c) {
    WriteLines(
        c, {"", "Insert Diskette Containing (or To Contain) Catalog Files In Appropriate Drive.",
            "", "See Settings In VOLTCONF For Details.", "", "Hit Any Key When Ready."});
    ReadKey(c);
}

void SetUpDiskCache(Cataloguer& c) {
    c.cacheKilobytes = 0;
    c.cacheActive = false;
    if (c.config.cacheBlocks <= 0 || StartDiskCache(c)) return;
    FullScreen(c);
    c.sv.screen.ClrScr();
    WriteLines(c, {"Unable to create disk cache... VOLTARY started without it.", "",
                   "It might be best to re-configure VOLTARY without the disk cache."});
    Beep(c, 1000, 250);
    Pause(c, 2000);
}

// Opens a file of the active catalog, creating it when it does not exist, and counts its
// records. False with the stop's lines filled in when it must not be used.
bool TestCatalogFile(Cataloguer& c, const std::string& path, std::size_t recordSize,
                     std::int32_t limit, std::string_view extension,
                     std::vector<std::string>& stop) {
    dos::Dos& dos = c.sv.dos;
    const auto bytes = static_cast<std::int32_t>(recordSize);
    dos::File file;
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
        const std::string& directory = c.config.catalogDirectory;
        stop = {" ",
                "Cannot create catalog files in " +
                    (directory.empty() ? std::string("Current Directory") : directory),
                " ", "Program Halted."};
        return false;
    }
    std::int32_t records = 0;
    file.Size(records);
    file.Close();
    if (records > limit) {
        stop = {" ",
                "Current disks/files per catalog settings are too small to accomodate the",
                "startup summary file (" + c.settings.activeCatalog + std::string(extension) +
                    ").  Consult the configuration section",
                "of the manual for details on setting this limit.",
                " ",
                "Program halted."};
        return false;
    }
    return true;
}

bool TestCatalogFiles(Cataloguer& c, std::vector<std::string>& stop) {
    return TestCatalogFile(c, c.summaryPath, kSummaryRecordSize, c.config.maxDisks, ".SUM", stop) &&
           TestCatalogFile(c, c.catalogPath, kCatalogRecordSize, c.config.maxFiles, ".DTA", stop);
}

void ConnectCatalogAccess(Cataloguer& c) {
    c.catalog.onFreeMemoryChanged = [&c] { RefreshFreeMemory(c); };
    c.catalog.onUpdateFailed = [&c] {
        // In the work window even when a pass writes its lines into a smaller one; the
        // pass's window comes back afterwards for whatever it still shows.
        dos::Screen& screen = c.sv.screen;
        const int left = screen.WindowLeft(), top = screen.WindowTop();
        const int right = screen.WindowRight(), bottom = screen.WindowBottom();
        WorkWindow(c);
        ClearWorkWindow(c);
        WriteIn(c, 2, 9, c.config.colourMessage,
                "I Have Encountered A Problem Updating The Catalog File (Disk May Be Full).");
        WriteIn(c, 2, 11, c.config.colourMessage,
                "The Catalog File Was Left Unchanged, But The Summary File Has Been Updated");
        Beep(c, 800, 250);
        Pause(c, 3000);
        screen.Window(left, top, right, bottom);
    };
}

// However the run ends (the menu, an orderly stop, a run-time error), the disk-service hook
// is out before control goes back.
class HookOutAtEnd {
  public:
    explicit HookOutAtEnd(Cataloguer& c) : c_(c) {}
    ~HookOutAtEnd() { c_.diskCache.Remove(false); }
    HookOutAtEnd(const HookOutAtEnd&) = delete;
    HookOutAtEnd& operator=(const HookOutAtEnd&) = delete;

  private:
    Cataloguer& c_;
};

}  // namespace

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

int RunVoltary(Cataloguer& c, const std::vector<std::string>& parameters) {
    const HookOutAtEnd hookOut(c);
    std::string& directory = c.config.catalogDirectory;
    if (!directory.empty() && directory.back() != '\\')
        directory = (directory + "\\").substr(0, 30);
    SetTextColour(c, 7);
    SetBackground(c, 0);

    if (!AllocateTables(c)) {
        return OrderlyStop(
            c,
            {" ", "Cannot allocate enough memory to accomodate the current setting for the maximum",
             "number of disks/files. See the configuration section of the manual for details.", " ",
             "Program Halted.", " "});
    }
    SetUpRunTime(c);

    if (!ApplyOptions(Tokenize(OptionText(c.sv.environment, parameters)), c.settings)) {
        for (const std::string& line : UsageLines(static_cast<char>('A' + c.lastDrive))) {
            c.sv.screen.WriteLn(line);
            c.leftBehind.push_back(line);
        }
        return kExitStopped;
    }
    if (c.settings.initialPause) InitialPause(c);
    SetUpDiskCache(c);
    ConnectCatalogAccess(c);

    std::vector<std::string> stop;
    const bool picked = c.settings.activeCatalog == "?";
    if (picked) {
        DrawStatusScreen(c);
        WorkWindow(c);
        if (ChooseStartupCatalog(c) == StartupChoice::kNoChoice) {
            RestoreScreen(c);
            return kExitStopped;
        }
    }
    DeriveFileNames(c);
    const std::string notice = RecoverCatalogFiles(c, c.settings.activeCatalog);
    if (!TestCatalogFiles(c, stop)) return OrderlyStop(c, stop);
    if (!picked) DrawStatusScreen(c);
    ShowRecoveryNotice(c, notice);

    RefreshStatusValues(c);
    ReadSummaryFile(c);
    UpgradeMemberNames(c);
    MainMenu(c);
    RestoreScreen(c);
    return kExitDone;
}

}  // namespace voltary
