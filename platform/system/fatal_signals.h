#pragma once

#include <array>
#include <csignal>

namespace dos {

// The signals that end a program unless it catches them.
inline constexpr std::array<int, 9> kFatalSignals = {SIGHUP, SIGINT,  SIGQUIT, SIGILL, SIGABRT,
                                                     SIGFPE, SIGSEGV, SIGBUS,  SIGTERM};

// Puts `previous` back for the signal (the default when null) and raises it again,
// unblocked, so that it takes the course it would have taken without our handler.
void RaiseUnder(int signal, const struct sigaction* previous);

// Runs `action` when a fatal signal arrives, then lets the signal take its course under the
// disposition the program had (a signal it ignored stays ignored). `action` must be
// async-signal-safe. One action per process; set it before the terminal front end starts,
// whose own handling then ends in it.
void RunAtFatalSignal(void (*action)());

}  // namespace dos
