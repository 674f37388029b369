#pragma once

#include <termios.h>

#include <string_view>

// The terminal front end's hold on process signals: the fatal ones put the terminal back
// before the process dies, SIGWINCH wakes the key wait. Internal to the terminal front end.
namespace dos::terminal_signals {

// Notes the dispositions the program has, before the terminal library puts in its own.
void SaveDispositions();

// Catches the fatal signals and SIGWINCH. While full-screen mode is on, a fatal signal
// writes `reset` to `fd`, puts `modes` back on it, and is then raised again under the
// disposition the program had (the default, as a rule), so the exit status is the
// signal's. `restore` is the orderly way back, run by the exit hook.
void Install(int fd, const termios& modes, std::string_view reset, void (*restore)());
void Uninstall();

void SetFullScreen(bool on);
bool FullScreen();

// While a child program has the terminal, Ctrl-C and Ctrl-\ reach it and must not end
// this process: they are caught and ignored until TakeBack.
void HandOver();
void TakeBack();

// True once per window size change.
bool TakeResize();
// A descriptor that becomes readable when a signal wants the key wait to look up.
int WakeDescriptor();
void DrainWake();

}  // namespace dos::terminal_signals
