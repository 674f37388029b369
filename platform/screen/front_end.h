#pragma once

#include "platform/screen/keyboard.h"

namespace dos {

// What a program needs from the thing that shows its screen and reads its keys: the
// terminal for users, the headless front end for tests.
class FrontEnd : public Keyboard {
  public:
    // Shows the screen as it stands (programs call it before they wait).
    virtual void Flush() = 0;
    // The terminal bell.
    virtual void Bell() = 0;
    // Hands the terminal to a child program, and takes it back with a full redraw.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    // Ends full-screen mode for good, so text the program prints afterwards stays in the
    // user's terminal. Nothing is drawn after this.
    virtual void Leave() = 0;
    // False when the display has no colours (a monochrome terminal), so a program can
    // take it for a monochrome adapter.
    virtual bool Colour() const { return true; }
};

}  // namespace dos
