#pragma once

#include <memory>
#include <string_view>

#include "platform/command/console.h"
#include "platform/command/line_terminal.h"
#include "platform/drives/dos.h"
#include "platform/screen/front_end.h"
#include "platform/screen/screen.h"
#include "platform/services.h"
#include "platform/system/environment.h"

namespace dos {

// DOS program execution (4Bh) for a program that stays resident meanwhile. COMMAND.COM in
// any directory is the built-in command processor, which runs in this process on the
// caller's Dos object and screen; any other program must be a host program, which gets
// the terminal (and a copy of the environment) until it ends.
//
// After a host program the terminal stays in line mode, showing what the program wrote,
// until the caller takes its screen back with TakeScreenBack; the processor's own text
// and PAUSE go to the terminal meanwhile.
class ProgramExecution {
  public:
    // `line` stands in for the terminal in line mode (tests); nullptr is the real one.
    ProgramExecution(Dos& dos, Screen& screen, FrontEnd& frontEnd, const Environment& environment,
                     LineTerminal* line = nullptr);
    explicit ProgramExecution(const Services& services, LineTerminal* line = nullptr)
        : ProgramExecution(services.dos, services.screen, services.frontEnd, services.environment,
                           line) {}

    // Runs `program` with the parameter text and waits for it. 2 (file not found) when
    // there is no such program; `exitCode` is then left alone.
    Error Exec(std::string_view program, std::string_view parameters, int& exitCode);
    // Runs the command processor that COMSPEC names; 2 when COMSPEC is missing too.
    Error ExecComspec(std::string_view parameters, int& exitCode);

    void TakeScreenBack() { console_.TakeBack(); }
    bool ScreenHandedOver() const { return console_.HandedOver(); }

  private:
    Dos& dos_;
    const Environment& environment_;
    std::unique_ptr<LineTerminal> hostLine_;
    Console console_;
};

}  // namespace dos
