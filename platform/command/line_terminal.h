#pragma once

#include <string>
#include <string_view>

#include "platform/screen/keyboard.h"

namespace dos {

// The user's terminal in line mode, as a host program leaves it. The command processor
// talks to it after it has handed the terminal to a host program, until the calling
// program takes its screen back, so that the program's output stays in view.
class LineTerminal {
  public:
    virtual ~LineTerminal() = default;
    // Code page 437 text; CR, LF, BS, BEL and TAB act as controls.
    virtual void Write(std::string_view text) = 0;
    // Clears the terminal and puts the cursor at its top-left corner.
    virtual void Clear() = 0;
    // One key, without waiting for Enter.
    virtual Key ReadKey() = 0;
    // One line with the terminal's own line editing, as code page 437 bytes; false when
    // input has ended.
    virtual bool ReadLine(std::string& line) = 0;
};

// Standard input and output of the process.
class HostLineTerminal : public LineTerminal {
  public:
    void Write(std::string_view text) override;
    void Clear() override;
    Key ReadKey() override;
    bool ReadLine(std::string& line) override;
};

}  // namespace dos
