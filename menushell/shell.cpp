/*
 * Sets up the shell's state and runs it. RunShell loads the menu file, sets the list colours for
 * the detected adapter and repeats screen builds until quit is set, passing each build's kKeepList
 * request on to the next build.
 */
#include "menushell/shell.h"

#include <chrono>
#include <thread>

#include "platform/screen/cp437.h"

namespace qm {

Shell::Shell(const dos::Services& services, dos::LineTerminal* line)
    : services(services), exec(services, line) {
    // The screen's bell is sent to the shell's sound service.
    services.screen.SetBellHandler([&sound = services.sound] { sound.Beep(800, 200); });
    // The default idle step is a short pause between key polls; tests replace it.
    idle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
}

std::string Cp(std::string_view text) {
    return dos::Utf8ToCp437(text);
}

int RunShell(Shell& shell) {
    if (!LoadMenuFile(shell.services.dos, shell.menus)) {
        // Black on black would hide the prompt of a first run: white on red instead.
        shell.menus[0].textColour = 15;
        shell.menus[0].backgroundColour = 4;
    }
    shell.list.marked = 0;
    shell.list.cursorRow = 1;
    DetectAdapter(shell);
    // Monochrome uses text 9 on background 7; colour uses 14 on 1.
    shell.listText = shell.monochrome ? 9 : 14;
    shell.listBackground = shell.monochrome ? 7 : 1;
    SetTextMode(shell);
    shell.previousCommand.clear();
    Redraw next = Redraw::kScreen;
    while (!shell.quit) next = BuildScreen(shell, Has(next, Redraw::kKeepList));
    return kExitCode;
}

}  // namespace qm
