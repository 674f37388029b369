#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command/command_session.h"
#include "platform/command/console.h"
#include "platform/command/program_lookup.h"
#include "platform/command/redirection.h"
#include "platform/drives/dos.h"
#include "platform/system/environment.h"

namespace dos {

// The built-in command processor (COMMAND.COM). It works on the caller's Dos object, so a
// CD or a drive change made here is the caller's too, and on its own copy of the
// environment, as a DOS child program gets one.
class CommandProcessor {
  public:
    CommandProcessor(Dos& dos, Console& console, Environment environment);

    // The parameter text a program hands the processor: "/C command" runs the command line
    // and returns; "/K command" runs it and goes on at the prompt; anything else is the
    // prompt (C:\>) until EXIT. Returns the exit code of the last program run.
    int Run(std::string_view parameters);
    // One command line, with its redirections.
    void RunLine(std::string_view line);
    // The prompt until EXIT or the end of input.
    void Interactive();

    const Environment& GetEnvironment() const { return session_.environment; }
    bool Echo() const { return session_.echo; }

  private:
    void RunInternal(void (*builtin)(CommandSession&, std::string_view), std::string_view args,
                     const Redirection& redirection);
    void RunProgram(std::string_view command, const Redirection& redirection);
    void RunHost(const FoundProgram& program, std::string_view name, std::string_view tail,
                 const Redirection& redirection);
    void RunBatch(const FoundProgram& program, std::string_view name, std::string_view tail);
    std::string Prompt() const;

    // A batch file that a batch file names: it takes the place of the running one, which
    // ends, as on DOS. The running one's loop goes on with it, so a batch file that names
    // itself (the menu that starts again) runs for as long as it likes on a flat stack.
    struct BatchRun {
        FoundProgram program;
        std::string name;
        std::string tail;
    };

    static constexpr int kMostNestedProcessors = 100;

    CommandSession session_;
    std::string previousLine_;
    int depth_ = 0;  // processors that this one runs inside
    bool inBatch_ = false;
    std::optional<BatchRun> chained_;
};

}  // namespace dos
