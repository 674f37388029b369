/*
 * Installs one handler for the fatal signals that runs a stored action, then raises the signal
 * again under the disposition recorded before the handler went in. RunAtFatalSignal stores each
 * previous disposition in gPrevious, in the same order as kFatalSignals. OnFatal looks it up by
 * signal number and hands it to RaiseUnder.
 */
#include "platform/system/fatal_signals.h"

#include <cerrno>

namespace dos {
namespace {

std::array<struct sigaction, kFatalSignals.size()> gPrevious{};
void (*gAction)() = nullptr;

void OnFatal(int signal) {
    // errno is saved and restored around the action and the raise, so the interrupted code sees it
    // unchanged.
    const int savedErrno = errno;
    if (gAction != nullptr) gAction();
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (kFatalSignals[i] == signal) RaiseUnder(signal, &gPrevious[i]);
    }
    errno = savedErrno;
}

}  // namespace

void RaiseUnder(int signal, const struct sigaction* previous) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, previous ? previous : &fallback, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // The handler runs with its own signal blocked, so the signal is unblocked before the raise so
    // that it is delivered at once.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
}

void RunAtFatalSignal(void (*action)()) {
    static bool caught = false;
    gAction = action;
    // Caught twice, the handler would take itself for the program's disposition.
    if (caught) return;
    caught = true;
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        sigaction(kFatalSignals[i], nullptr, &gPrevious[i]);
        // A signal the program ignored keeps that disposition and gets no handler.
        if (gPrevious[i].sa_handler == SIG_IGN) continue;
        struct sigaction mine {};
        mine.sa_handler = OnFatal;
        sigemptyset(&mine.sa_mask);
        sigaction(kFatalSignals[i], &mine, nullptr);
    }
}

}  // namespace dos
