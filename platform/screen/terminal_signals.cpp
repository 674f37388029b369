/*
 * Keeps, in globals set before the handlers go in, what a handler needs to put the terminal back:
 * the descriptor, its saved modes and a reset string. Install notes the program's dispositions
 * once, catches the fatal signals and SIGWINCH and registers the exit hook; Uninstall puts the
 * saved dispositions back. gFullScreen gates every reset, and a resize sets a flag and writes to a
 * self-pipe that the key wait can watch.
 */
#include "platform/screen/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/system/fatal_signals.h"

namespace dos::terminal_signals {
namespace {

// Everything the handlers touch is fixed-size and set before they are installed, so they
// use only async-signal-safe calls (write, tcsetattr, sigaction, sigprocmask, raise).
struct SavedAction {
    int signal = 0;
    struct sigaction action {};
};
// One slot per fatal signal, plus one for SIGWINCH.
std::array<SavedAction, kFatalSignals.size() + 1> gSaved;
bool gSavedValid = false;
bool gInstalled = false;

volatile sig_atomic_t gFullScreen = 0;
volatile sig_atomic_t gResized = 0;
int gFd = -1;
termios gModes{};
char gReset[256];
std::size_t gResetLength = 0;
int gWake[2] = {-1, -1};
void (*gRestore)() = nullptr;
bool gExitHookRegistered = false;

const struct sigaction* Saved(int signal) {
    for (const auto& saved : gSaved) {
        if (saved.signal == signal) return &saved.action;
    }
    return nullptr;
}

// The flag is cleared before writing, so the exit hook or a later signal does not reset twice; a
// short write is resumed, a failed one abandoned.
void ResetTerminal() {
    if (!gFullScreen) return;
    gFullScreen = 0;
    std::size_t done = 0;
    while (done < gResetLength) {
        const ssize_t n = write(gFd, gReset + done, gResetLength - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    tcsetattr(gFd, TCSANOW, &gModes);
}

void OnFatal(int signal) {
    const int savedErrno = errno;
    ResetTerminal();
    // Raise it again under the program's own disposition; a handler the program had
    // (a sanitizer's, say) runs, otherwise the default ends the process.
    RaiseUnder(signal, Saved(signal));
    errno = savedErrno;
}

void OnResize(int) {
    const int savedErrno = errno;
    gResized = 1;
    // Both pipe ends are non-blocking, so a full pipe cannot stall the handler; the byte only
    // wakes the waiter.
    if (gWake[1] >= 0) {
        const char byte = 'w';
        [[maybe_unused]] const ssize_t n = write(gWake[1], &byte, 1);
    }
    errno = savedErrno;
}

// An empty handler rather than SIG_IGN: on exec a caught signal returns to its default in the
// child, while an ignored one would stay ignored there.
void OnHandedOver(int) {}

void Catch(int signal, void (*handler)(int)) {
    const struct sigaction* previous = Saved(signal);
    // A signal the program ignores (started under nohup, say) stays ignored.
    if (previous && previous->sa_handler == SIG_IGN && signal != SIGWINCH) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a resize must break the key wait
    sigaction(signal, &action, nullptr);
}

void AtExit() {
    if (gFullScreen && gRestore) gRestore();
}

}  // namespace

void SaveDispositions() {
    std::size_t i = 0;
    for (int signal : kFatalSignals) {
        gSaved[i].signal = signal;
        sigaction(signal, nullptr, &gSaved[i].action);
        ++i;
    }
    gSaved[i].signal = SIGWINCH;
    sigaction(SIGWINCH, nullptr, &gSaved[i].action);
    gSavedValid = true;
}

void Install(int fd, const termios& modes, std::string_view reset, void (*restore)()) {
    gFd = fd;
    gModes = modes;
    gResetLength = reset.size() < sizeof gReset ? reset.size() : sizeof gReset;
    std::memcpy(gReset, reset.data(), gResetLength);
    gRestore = restore;
    // The pipe is made once and kept across later Installs until Uninstall closes it.
    if (gWake[0] < 0 && pipe(gWake) == 0) {
        for (int end : gWake) {
            fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
            fcntl(end, F_SETFD, FD_CLOEXEC);
        }
    }
    if (!gSavedValid) SaveDispositions();
    for (int signal : kFatalSignals) Catch(signal, OnFatal);
    Catch(SIGWINCH, OnResize);
    gInstalled = true;
    // atexit hooks cannot be removed, so it is registered only once; AtExit does nothing once
    // full-screen mode is off.
    if (!gExitHookRegistered) {
        std::atexit(AtExit);
        gExitHookRegistered = true;
    }
}

void Uninstall() {
    if (!gInstalled) return;
    for (const auto& saved : gSaved) sigaction(saved.signal, &saved.action, nullptr);
    gInstalled = false;
    // Cleared so the next Install notes the dispositions afresh.
    gSavedValid = false;
    gFullScreen = 0;
    gRestore = nullptr;
    for (int& end : gWake) {
        if (end >= 0) close(end);
        end = -1;
    }
}

void SetFullScreen(bool on) {
    gFullScreen = on ? 1 : 0;
}
bool FullScreen() {
    return gFullScreen != 0;
}

void HandOver() {
    if (!gInstalled) return;
    Catch(SIGINT, OnHandedOver);
    Catch(SIGQUIT, OnHandedOver);
}

void TakeBack() {
    if (!gInstalled) return;
    Catch(SIGINT, OnFatal);
    Catch(SIGQUIT, OnFatal);
}

bool TakeResize() {
    if (!gResized) return false;
    gResized = 0;
    return true;
}

int WakeDescriptor() {
    return gWake[0];
}

void DrainWake() {
    char buffer[64];
    while (gWake[0] >= 0 && read(gWake[0], buffer, sizeof buffer) > 0) {
    }
}

}  // namespace dos::terminal_signals
