#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/command/line_terminal.h"
#include "platform/screen/headless.h"

namespace testing_support {

// The terminal in line mode, as the command processor uses it after a host program: what
// was written to it, and the keys and lines it gives (a test that reads more than it
// scripted fails with ScriptExhausted).
class FakeLineTerminal : public dos::LineTerminal {
  public:
    void Write(std::string_view text) override { written += text; }
    void Clear() override { written += kCleared; }
    dos::Key ReadKey() override {
        if (keys.empty()) throw dos::ScriptExhausted();
        const dos::Key key = keys.front();
        keys.pop_front();
        return key;
    }
    bool ReadLine(std::string& line) override {
        if (lines.empty()) return false;
        line = lines.front();
        lines.pop_front();
        return true;
    }

    // What Clear leaves in `written`.
    static constexpr std::string_view kCleared = "<cleared>";

    std::string written;
    std::deque<dos::Key> keys;
    std::deque<std::string> lines;
};

}  // namespace testing_support
