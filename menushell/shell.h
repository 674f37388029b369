#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "menushell/file_list.h"
#include "menushell/menu_file.h"
#include "platform/command/program_execution.h"
#include "platform/services.h"

namespace qm {

inline constexpr int kExitCode = 1;

// What a key leaves for the main loop to draw again; the parts combine with |. After every
// extended key the loop draws the cursor line in any case.
enum class Redraw : std::uint8_t {
    kNothing = 0,
    kCursorLine = 1 << 0,   // the cursor line, and the list when its view or colours moved
    kList = 1 << 1,         // the whole list with the next cursor line: covered or recoloured
    kCommandLine = 1 << 2,  // the prompt and the command line on row 25, at once
    kStatus = 1 << 3,       // the status block and the command line
    kScreen = 1 << 4,       // a screen build: the directory read again, marks and command cleared
    kKeepList = 1 << 5,     // with kScreen: the build keeps the list, marks, cursor and command
};

constexpr Redraw operator|(Redraw a, Redraw b) {
    return static_cast<Redraw>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool Has(Redraw set, Redraw part) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(part)) != 0;
}

// The state of the shell for the whole run, owned by main.
struct Shell {
    // `line` stands in for the terminal in line mode after a host program (tests).
    explicit Shell(const dos::Services& services, dos::LineTerminal* line = nullptr);

    dos::Services services;
    dos::ProgramExecution exec;

    std::array<MenuRecord, 11> menus{};  // the ten of qm.ini and the one that says "Exit"

    int adapter = 0;  // kind 1-10 (9 VGA, 7 Hercules), 0 when none was found
    std::string adapterName;
    bool monochrome = false;
    int listText = 14;
    int listBackground = 1;

    std::string currentDirectory;  // "C:\UTIL"
    std::string prompt;
    std::string lastDrivePrompt;
    std::string commandLine;
    std::string previousCommand;

    // Set by "Avsluta." in the exit dialog: the key loop and the screen builds stop there.
    bool quit = false;
    int lastClockSecond = -1;  // the second the clock shows: it is drawn when that changes

    FileList list;
    // The view and colours the list was last drawn with; drawnViewOffset is -1 while the
    // list on screen is stale (before the first drawing, or covered by a dialog since).
    int drawnViewOffset = -1, drawnCursorRow = -1, drawnText = -1, drawnBackground = -1;

    // What an idle pass of a key loop does: a short sleep; tests end the run here.
    std::function<void()> idle;

    bool Hercules() const { return adapter == 7; }
    int CommandText() const { return menus[0].textColour; }
    int CommandBackground() const { return menus[0].backgroundColour; }
    int SortOrder() const { return menus[0].sortOrder; }
};

// UTF-8 source text as the code page 437 bytes the screen shows.
std::string Cp(std::string_view text);

// Start-up, then screen builds and main loop passes until the exit dialog ends the run.
// Returns the exit code.
int RunShell(Shell& shell);

// Main screen (screen_build.cpp, main_loop.cpp). A screen build runs the key loop until a
// key asks for the next build or the run ends, and returns that key's Redraw (kNothing at
// the end); `keepList` builds around the list, its marks, cursor and command line as they are.
Redraw BuildScreen(Shell& shell, bool keepList);
// Draws what is `due`, then acts on a waiting key; returns what that key left to draw.
Redraw MainLoopPass(Shell& shell, Redraw due);
Redraw HandleKey(Shell& shell, const dos::Key& key);
void DetectAdapter(Shell& shell);
void SetTextMode(Shell& shell);
void ReadCurrentDirectory(Shell& shell);
// Size and free bytes of the current drive; -1 when it does not answer.
std::int64_t DiskSize(Shell& shell);
std::int64_t DiskFree(Shell& shell, int drive);  // 0 = current, 1 = A:

// Command line and runner (command_line.cpp, command_runner.cpp).
void DrawCommandLine(Shell& shell);
void EditCommandLine(Shell& shell, const dos::Key& key);
Redraw RunCommandLine(Shell& shell);
struct RunOptions {
    bool whole = false;       // commands the shell builds itself are passed uncut
    bool holdScreen = false;  // a "pause" follows: leave the terminal to the command
};
void RunCommand(Shell& shell, std::string_view command, RunOptions options = {});
// The "pause" rule: commands starting with CD or a drive change run without it.
bool NeedsPause(std::string_view command);

// Shared small routines (exploding_box.cpp, clock_history.cpp, status_block.cpp).
void ExplodingBox(Shell& shell, int x1, int y1, int x2, int y2, int background, bool framed);
void HideCursor(Shell& shell);
void ShowCursor(Shell& shell);
void Beep(Shell& shell);
void DrawClock(Shell& shell);
void ClockRefresh(Shell& shell);  // for other key loops: draws and restores the list window
void DrawHistoryLine(Shell& shell);
std::string HistoryText(int month, int day);
void DrawStatusBlock(Shell& shell);
std::string DisplayForm(std::string_view directory);
// Waits for a key, keeping the clock running.
dos::Key WaitKeyWithClock(Shell& shell);

// Dialogs (dialogs.cpp, line_input.cpp). Like the file operations below, those that a key
// opens return what they leave to be drawn again.
Redraw HelpBox(Shell& shell);
Redraw ExitDialog(Shell& shell);
void DiskErrorDialog(Shell& shell);
// The box of copy, rename and delete (columns 3 to 28, rows 9 to 16, light grey) with its
// first line written.
void OperationBox(Shell& shell, std::string_view heading);
// What copy and delete act on: the marked count followed by `filesSuffix` when lines are
// marked, else the cursor line's file name.
std::string OperationSubject(const FileList& list, std::string_view filesSuffix);
// A line typed at the cursor: at most `maxLength` characters, Enter ends it, Esc gives up.
std::string ReadInput(Shell& shell, std::size_t maxLength);

// File list (list_view.cpp, marks.cpp and one file per operation).
void DrawList(Shell& shell);
void DrawCursorLine(Shell& shell);
void MoveCursor(Shell& shell, std::uint8_t scan);
void ToggleMark(Shell& shell);
Redraw MarkBySearchWord(Shell& shell, bool mark);
Redraw OpenCursorLine(Shell& shell);
Redraw ViewFile(Shell& shell);
Redraw CopyFiles(Shell& shell);
Redraw RenameFile(Shell& shell);
Redraw FileAttributes(Shell& shell);
Redraw DeleteFiles(Shell& shell);

// Menus (menus.cpp).
Redraw MenuDialog(Shell& shell);
void RunCommandString(Shell& shell, std::string_view commands);

}  // namespace qm
