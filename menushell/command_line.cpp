#include "menushell/shell.h"
#include "platform/drives/dos_names.h"

namespace qm {
namespace {

constexpr std::size_t kMaxCommand = 60;
constexpr std::size_t kLastTypedColumn = 74;

}  // namespace

void DrawCommandLine(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    screen.TextColor(shell.CommandText());
    screen.TextBackground(shell.CommandBackground());
    screen.GotoXY(1, 25);
    // A recalled command may run past the row: it is cut at column 79, since writing the
    // last cell of the screen would scroll it.
    const std::string text = shell.prompt + shell.commandLine;
    screen.Write(text.substr(0, 79));
    if (text.size() < 78) screen.Write(std::string(78 - text.size(), ' '));
}

void EditCommandLine(Shell& shell, const dos::Key& key) {
    std::string& line = shell.commandLine;
    const std::string& previous = shell.previousCommand;
    if (key.extended) {
        if (key.ch == dos::keys::kLeft) {
            if (!line.empty()) line.pop_back();
        } else if (key.ch == dos::keys::kRight) {
            if (line.size() < previous.size()) line += previous[line.size()];
        } else if (key.ch == dos::keys::kF3) {
            if (line.size() < previous.size()) line += previous.substr(line.size());
        }
        return;
    }
    if (key.ch == dos::keys::kBackspace) {
        if (!line.empty()) line.pop_back();
    } else if (key.ch == 24) {  // Ctrl-X
        line.clear();
    } else if (key.ch >= 32 && shell.prompt.size() + line.size() < kLastTypedColumn &&
               line.size() < kMaxCommand) {
        line += static_cast<char>(key.ch);
    }
}

bool NeedsPause(std::string_view command) {
    const std::string_view start = command.substr(0, 2);
    return std::string_view("CDA:B:C:D:E:F:q").find(start) == std::string_view::npos;
}

Redraw RunCommandLine(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    shell.previousCommand = shell.commandLine;
    // The processor is case-blind where DOS is; a Linux program gets its arguments as typed.
    const std::string& command = shell.commandLine;
    screen.TextColor(shell.CommandText());
    screen.TextBackground(shell.CommandBackground());
    screen.ClrScr();
    const bool pause = NeedsPause(dos::UpperAscii(command));
    RunCommand(shell, command, RunOptions{false, pause});
    if (pause) RunCommand(shell, "pause");
    return Redraw::kScreen;
}

}  // namespace qm
