// Which terminals a full-screen program refuses, by what TERM names.
#include "platform/screen/terminal_check.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"

namespace dos {
namespace {

TEST(TerminalCheck, OnlyATerminalThatCanMoveTheCursorIsTaken) {
    // Starts with TERM unset; each case below then sets it through this same object.
    const testing_support::ScopedEnvironment term("TERM", nullptr);
    struct Case {
        const char* term;  // nullptr: TERM unset
        // The expected refusal text; an empty string means the terminal is accepted.
        const char* refusal;
    };
    const Case cases[] = {
        {nullptr, "TERM is not set: a full-screen terminal is needed"},
        {"", "TERM is not set: a full-screen terminal is needed"},
        {"dumb", "TERM=dumb cannot move the cursor: a full-screen terminal is needed"},
        {"no-such-terminal", "TERM=no-such-terminal is not in the terminfo database"},
        {"xterm-256color", ""},
        {"vt100", ""},
        {"linux", ""},
    };
    for (const Case& c : cases) {
        term.Set(c.term);
        // The streamed TERM value, or "(unset)", names the failing case in the test output.
        EXPECT_EQ(TerminalRefusal(), c.refusal) << (c.term ? c.term : "(unset)");
    }
}

}  // namespace
}  // namespace dos
