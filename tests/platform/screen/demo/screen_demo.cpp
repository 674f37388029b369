// A small program on the screen platform, run by the end-to-end test in tmux: a double
// frame, a line in colour and the last key read. Esc ends it with exit code 0 and a line
// printed after the full-screen mode has ended. A, T and I end it by SIGABRT, SIGTERM
// and SIGINT, so the test can see the terminal put back on those ways out too. S hands
// the terminal to a child shell that reads a line, and takes it back.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/screen/screen.h"
#include "platform/screen/terminal.h"

namespace {

void DrawFrame(dos::Screen& screen) {
    for (int column = 2; column < dos::kScreenColumns; ++column) {
        screen.PutCell(column, 1, {0xCD, 0x1F});
        screen.PutCell(column, dos::kScreenRows, {0xCD, 0x1F});
    }
    for (int row = 2; row < dos::kScreenRows; ++row) {
        screen.PutCell(1, row, {0xBA, 0x1F});
        screen.PutCell(dos::kScreenColumns, row, {0xBA, 0x1F});
    }
    screen.PutCell(1, 1, {0xC9, 0x1F});
    screen.PutCell(dos::kScreenColumns, 1, {0xBB, 0x1F});
    screen.PutCell(1, dos::kScreenRows, {0xC8, 0x1F});
    screen.PutCell(dos::kScreenColumns, dos::kScreenRows, {0xBC, 0x1F});
}

void ShowKey(dos::Screen& screen, const dos::Key& key) {
    char text[40];
    if (key.extended) {
        std::snprintf(text, sizeof text, "Key: 00 %02X extended", key.ch);
    } else {
        std::snprintf(text, sizeof text, "Key: %02X %02X", key.ch, key.scan);
    }
    screen.TextColor(7);
    screen.TextBackground(0);
    screen.GotoXY(3, 5);
    screen.Write(text);
    screen.ClrEol();
}

// A child that uses the terminal as a line-mode program does.
void RunChild(dos::Terminal& terminal, int run) {
    terminal.Suspend();
    const std::string script = "printf 'child " + std::to_string(run) +
                               ": type a line\\n'; read line; echo \"child read $line\"";
    char sh[] = "sh", dashC[] = "-c";
    char* argv[] = {sh, dashC, const_cast<char*>(script.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    terminal.Resume();
}

}  // namespace

int main() {
    dos::Screen screen;
    dos::Terminal terminal(screen);
    screen.SetCursorShape(0x20, 0);
    DrawFrame(screen);
    screen.Window(2, 2, dos::kScreenColumns - 1, dos::kScreenRows - 1);
    screen.GotoXY(3, 2);
    screen.TextColor(14);
    screen.TextBackground(1);
    screen.Write(" Yellow on blue ");
    screen.TextColor(7);
    screen.TextBackground(0);
    screen.GotoXY(3, 3);
    screen.Write("Esc ends, A aborts, T terminates, I interrupts, S runs a shell.");
    screen.GotoXY(3, 5);
    screen.Write("Key: --");

    int children = 0;
    for (;;) {
        const dos::Key key = terminal.ReadKey();
        if (!key.extended && key.ch == 27) break;
        if (!key.extended && key.ch == 'A') std::abort();
        if (!key.extended && key.ch == 'T') std::raise(SIGTERM);
        if (!key.extended && key.ch == 'I') std::raise(SIGINT);
        if (!key.extended && key.ch == 'S') RunChild(terminal, ++children);
        ShowKey(screen, key);
    }
    terminal.Leave();
    std::printf("screen_demo: left full-screen mode\n");
    return 0;
}
