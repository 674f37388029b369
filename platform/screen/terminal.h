#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/screen/front_end.h"
#include "platform/screen/key_decoder.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal_output.h"

typedef struct screen SCREEN;

namespace dos {

// Standard input ended (the terminal went away) while a key was awaited.
class TerminalClosed : public std::runtime_error {
  public:
    TerminalClosed() : std::runtime_error("the terminal closed") {}
};

// Shows a Screen on the user's terminal and reads its keys raw, decoded by KeyDecoder.
// ncursesw sets the terminal up, puts it back and knows its escape sequences; the cells
// go out through TerminalOutput, which sends only what changed. A terminal smaller than
// 80 x 25 shows a short message instead until it is made large enough; keys typed
// meanwhile are dropped.
//
// The terminal is put back on every way out: Leave, the destructor, exit() (an exit
// hook), and the fatal signals (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV,
// SIGBUS, SIGFPE, SIGILL), which are raised again afterwards so the exit status tells
// the signal. One Terminal at a time.
class Terminal : public FrontEnd {
  public:
    // Takes over standard input and output; throws std::runtime_error when they are not a
    // terminal or the terminal cannot be set up.
    explicit Terminal(Screen& screen);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Both show the screen first. ReadKey throws TerminalClosed when input ends. Long work
    // asks KeyPressed after every item, so it shows the screen and reads the keyboard only
    // when kBusyInterval has passed since it last did; between those it reports the keys
    // already read.
    Key ReadKey() override;
    bool KeyPressed() override;
    static constexpr std::chrono::milliseconds kBusyInterval{20};

    void Flush() override;
    void Bell() override;
    void Suspend() override;
    void Resume() override;
    void Leave() override;
    bool Colour() const override { return colours_; }

  private:
    enum class State { kFullScreen, kHandedOver, kLeft };

    void SetUpColours();
    CellLook LookOf(std::uint8_t attr) const;
    void SetUpOutput();
    void ShowCursorStyle();
    void AttributesOff();
    void CheckSize();
    void WaitForInput(int milliseconds);
    bool ReadAvailable();

    Screen& screen_;
    SCREEN* curses_ = nullptr;
    State state_ = State::kFullScreen;
    KeyDecoder decoder_;

    std::unique_ptr<TerminalOutput> output_;
    bool redrawAll_ = true;
    std::uint64_t shownGeneration_ = 0;
    bool tooSmall_ = false;
    std::chrono::steady_clock::time_point lastLook_{};  // KeyPressed's last full look
    int cursorMode_ = -1;                               // what curs_set was last given
    int cursorStyle_ = -1;                              // what the Ss capability was last given
    const char* setCursorStyle_ = nullptr;

    bool colours_ = false;     // the terminal has colours at all
    bool colours16_ = false;   // 16 foregrounds of their own; else bright = bold
    bool ansiColours_ = true;  // setaf/setab; else the older setf/setb, in PC order
};

}  // namespace dos
