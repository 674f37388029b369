#pragma once

#include <string>
#include <string_view>

#include "platform/command/line_terminal.h"
#include "platform/screen/front_end.h"
#include "platform/screen/screen.h"

namespace dos {

// The console of the command processor. While the calling program has the terminal it is
// that program's screen: text goes into the Screen at the cursor, in the current colours
// and window, and keys come from its front end. Once a host program has been handed the
// terminal, the console stays with the terminal in line mode (the program's output stays
// in view, and a following PAUSE appears under it) until the caller takes it back.
class Console {
  public:
    Console(Screen& screen, FrontEnd& frontEnd, LineTerminal& line)
        : screen_(screen), frontEnd_(frontEnd), line_(line) {}

    // Code page 437 text. A line feed starts a new line at column 1; tabs go to the next
    // multiple of 8.
    void Write(std::string_view text);
    void Clear();
    // Nothing has been written since the last Clear: the cursor is still at the top.
    bool JustCleared() const { return justCleared_; }
    Key ReadKey();
    // A command line, at most 127 characters: Backspace, Esc (start again), F3 (the rest
    // of `previous`), Ctrl-C (give up the line), Enter. False when input has ended.
    bool ReadLine(std::string& line, std::string_view previous);

    // Before a host program runs: the terminal goes to it (once), cleared and showing the
    // screen's rows down to the cursor, so that the program's output follows them.
    void HandOver();
    // The caller's screen back, redrawn whole.
    void TakeBack();
    bool HandedOver() const { return handedOver_; }

  private:
    void WriteToScreen(std::string_view text);
    void ShowScreenOnTerminal();

    Screen& screen_;
    FrontEnd& frontEnd_;
    LineTerminal& line_;
    bool handedOver_ = false;
    bool justCleared_ = false;
};

}  // namespace dos
