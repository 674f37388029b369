#include "cataloguer/app/dos_shell.h"

#include <string>

#include "cataloguer/app/startup.h"
#include "cataloguer/store/disk_cache_control.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "platform/command/program_execution.h"

namespace voltary {
namespace {

// "VOLTARY <==> DOS     Type "EXIT" and hit <Return> To Return To Voltary." in code page 437.
constexpr char kShellBanner[] =
    "VOLTARY \x11\xCD\xCD\x10 DOS     Type \"EXIT\" and hit <Return> To Return To Voltary.";

void ShellFailed(Cataloguer& c, int code) {
    FullScreen(c);
    c.sv.screen.ClrScr();
    WriteIn(c, 19, 11, c.config.colourPrompt,
            "Error #" + std::to_string(code) + " Occured While Trying To Invoke DOS");
    WriteAt(c, 19, 13, "See The Manual For Details");
    WriteIn(c, 16, 19, c.config.colourAnyKey, ">>>>>    Hit Any Key To Return To Menu    <<<<<");
    Beep(c, 800, 250);
    ReadKey(c);
}

}  // namespace

void DosShellCommand(Cataloguer& c) {
    dos::Screen& screen = c.sv.screen;
    FullScreen(c);
    SetColours(c, 15, 0);
    screen.ClrScr();
    screen.GotoXY(1, 1);
    screen.WriteLn(kShellBanner);
    NormalCursor(c);

    // The memory juggling around the processor belongs to real-mode DOS and has nothing to
    // do here. The cache is out while the shell runs: its commands reach the disks directly.
    const bool cached = c.cacheActive;
    if (cached) c.diskCache.Remove(true);
    dos::ProgramExecution execution(c.sv);
    int exitCode = 0;
    const dos::Error error = execution.ExecComspec("", exitCode);
    execution.TakeScreenBack();
    // A cache that cannot be set up again, or whose catalog drive is refused, stays out.
    if (cached) StartDiskCache(c);
    if (error != dos::kOk) ShellFailed(c, error);

    // Whatever CD and X: the user typed, the program goes on where it started.
    ReturnToStartDirectory(c);
    DrawStatusScreen(c);
    RefreshStatusValues(c);
}

}  // namespace voltary
