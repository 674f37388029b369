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

void ShellFailed(Console& console, int code) {
    FullScreen(console);
    console.services.screen.ClrScr();
    WriteIn(console, 19, 11, console.config.colourPrompt,
            "Error #" + std::to_string(code) + " Occured While Trying To Invoke DOS");
    WriteAt(console, 19, 13, "See The Manual For Details");
    WriteIn(console, 16, 19, console.config.colourAnyKey,
            ">>>>>    Hit Any Key To Return To Menu    <<<<<");
    Beep(console, 800, 250);
    ReadKey(console);
}

}  // namespace

void DosShellCommand(Cataloguer& cataloguer) {
    dos::Screen& screen = cataloguer.services.screen;
    FullScreen(cataloguer);
    SetColours(cataloguer, 15, 0);
    screen.ClrScr();
    screen.GotoXY(1, 1);
    screen.WriteLn(kShellBanner);
    NormalCursor(cataloguer);

    // The memory juggling around the processor belongs to real-mode DOS and has nothing to
    // do here. The cache is out while the shell runs: its commands reach the disks directly.
    const bool cached = cataloguer.diskCache.active;
    if (cached) cataloguer.diskCache.cache.Remove(true);
    dos::ProgramExecution execution(cataloguer.services);
    int exitCode = 0;
    const dos::Error error = execution.ExecComspec("", exitCode);
    execution.TakeScreenBack();
    // A cache that cannot be set up again, or whose catalog drive is refused, stays out.
    if (cached) StartDiskCache(cataloguer.diskCache, cataloguer.config, cataloguer.settings);
    if (error != dos::kOk) ShellFailed(cataloguer, error);

    // Whatever CD and X: the user typed, the program goes on where it started.
    ReturnToStartDirectory(cataloguer.services, cataloguer.start);
    DrawStatusScreen(cataloguer);
    RefreshStatusValues(cataloguer);
}

}  // namespace voltary
