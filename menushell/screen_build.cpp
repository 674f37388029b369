/*
 * Builds the main screen and runs the key loop inside it. BuildScreen resets the text mode, clears
 * the screen areas and reads the directory unless the list is kept. It then makes sure the drive
 * answers and the list is not empty, draws the fixed frame and calls MainLoopPass until a key asks
 * for a new build or the shell quits. The helpers for adapter, current directory and disk space
 * serve these steps and are declared for the rest of the shell.
 */
#include <array>

#include "menushell/shell.h"

namespace qm {
namespace {

constexpr std::array<const char*, 10> kAdapterNames = {
    "CGA", "MCGA", "EGA", "EGA64", "EGAMono", "IBM8514", "Hercules", "AT&T400", "VGA", "PC3270"};

// Rows 1 to 19 get text 14 on background 1, and rows 20 to 25 get the command-line background.
void ClearAreas(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    screen.FullWindow();
    screen.ClrScr();
    screen.Window(1, 1, 80, 19);
    screen.TextColor(14);
    screen.TextBackground(1);
    screen.ClrScr();
    screen.Window(1, 20, 80, 25);
    screen.TextBackground(shell.CommandBackground());
    screen.ClrScr();
    screen.FullWindow();
}

// Rows 2, 3 and 19, the separator column and the version line.
void DrawFrame(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    const std::string shade(80, static_cast<char>(177));
    screen.TextColor(15);
    screen.TextBackground(6);
    screen.GotoXY(1, 2);
    screen.Write(std::string(80, ' '));
    screen.GotoXY(1, 3);
    screen.Write(shade);
    screen.GotoXY(1, 19);
    screen.Write(shade);
    // The two-column separator, in columns 39 and 40, runs beside the fifteen list rows 4 to 18.
    for (int row = 4; row <= 18; ++row) {
        screen.GotoXY(39, row);
        screen.Write(shade.substr(0, 2));
    }
    screen.TextColor(12);
    screen.TextBackground(1);
    screen.GotoXY(43, 16);
    screen.Write("  QM Meny system ver 1.5 ");
}

// An empty root gets an empty INGET.TXT so that the list has a line; a disk that will not
// take it keeps its empty list.
void EnsureListedDrive(Shell& shell) {
    for (;;) {
        // While the drive does not answer (DiskSize -1), the disk error dialog shows and the
        // current directory is read again.
        while (DiskSize(shell) < 0) {
            DiskErrorDialog(shell);
            ReadCurrentDirectory(shell);
            ReadDirectory(shell.services.dos, shell.SortOrder(), shell.list);
        }
        if (shell.list.Count() > 0) return;
        dos::File file;
        // The file is created only when the list is empty; if the list is still empty after a
        // successful creation, the loop gives up instead of trying again.
        if (shell.services.dos.Create("INGET.TXT", 1, file) != dos::kOk) return;
        file.Close();
        ReadDirectory(shell.services.dos, shell.SortOrder(), shell.list);
        if (shell.list.Count() == 0) return;
    }
}

}  // namespace

void DetectAdapter(Shell& shell) {
    // Only two kinds come out: 9 on a colour front end and 7 otherwise, so Hercules() holds for
    // every monochrome front end.
    shell.adapter = shell.services.frontEnd.Colour() ? 9 : 7;
    shell.adapterName =
        shell.adapter >= 1 && shell.adapter <= 10 ? kAdapterNames[shell.adapter - 1] : "";
    shell.monochrome = shell.adapter == 7 || shell.adapter == 5;
}

void SetTextMode(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    screen.SetVideoMode(shell.monochrome ? 7 : 2);
    screen.FullWindow();
    screen.TextColor(7);
    screen.TextBackground(0);
    screen.ClrScr();
}

void ReadCurrentDirectory(Shell& shell) {
    std::string directory;
    shell.services.dos.GetCurrentDirectory(0, directory);
    // The letter comes from a 0-based drive number (0 gives 'A'), and the directory text is
    // appended after ":\".
    shell.currentDirectory =
        std::string(1, static_cast<char>('A' + shell.services.dos.CurrentDrive())) + ":\\" +
        directory;
}

// The bytes of the drive's total or free clusters; -1 when the drive does not answer.
namespace {

std::int64_t SpaceBytes(Shell& shell, int drive, std::uint16_t dos::DiskSpace::*clusters) {
    dos::DiskSpace space;
    if (shell.services.dos.FreeSpace(drive, space) != dos::kOk) return -1;
    // Sectors per cluster times bytes per sector times the chosen cluster count, worked out in 64
    // bits, e.g. 4 × 512 × 1000 = 2048000.
    return static_cast<std::int64_t>(space.sectorsPerCluster) * space.bytesPerSector *
           space.*clusters;
}

}  // namespace

std::int64_t DiskSize(Shell& shell) {
    return SpaceBytes(shell, 0, &dos::DiskSpace::totalClusters);
}

std::int64_t DiskFree(Shell& shell, int drive) {
    return SpaceBytes(shell, drive, &dos::DiskSpace::freeClusters);
}

Redraw BuildScreen(Shell& shell, bool keepList) {
    // Without keepList, the marks, command line, cursor row and view offset are reset around a
    // fresh directory read; with it, the list stays as the previous build left it.
    if (!keepList) shell.list.marked = 0;
    shell.exec.TakeScreenBack();
    DetectAdapter(shell);
    SetTextMode(shell);
    if (!keepList) shell.commandLine.clear();
    ClearAreas(shell);
    ReadCurrentDirectory(shell);
    if (!keepList) {
        ReadDirectory(shell.services.dos, shell.SortOrder(), shell.list);
        shell.list.cursorRow = 1;
    }
    // This runs in both cases, so a kept list is also checked against a drive that answers.
    EnsureListedDrive(shell);
    DrawHistoryLine(shell);
    DrawFrame(shell);
    if (!keepList) shell.list.viewOffset = 0;
    // The first pass draws everything: the list, the cursor line and the status block.
    Redraw due = Redraw::kList | Redraw::kCursorLine | Redraw::kStatus;
    while (!shell.quit) {
        due = MainLoopPass(shell, due);
        // A kScreen result ends this build, and RunShell starts the next one with that Redraw's
        // kKeepList.
        if (Has(due, Redraw::kScreen)) return due;
    }
    return Redraw::kNothing;
}

}  // namespace qm
