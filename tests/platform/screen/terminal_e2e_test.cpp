// Runs the screen demo in tmux at 80 x 25: what it draws, the keys that tmux sends as
// they arrive, the too-small message, and the terminal put back on every way out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace {

using testing_support::TmuxSession;

// Splits on '\n' without keeping the newlines. A trailing newline adds no empty last line, blank
// lines in the middle stay as empty strings, and empty text gives no lines. For example,
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Every test checks this first and skips, rather than fails, when tmux cannot be run.
bool HaveTmux() {
    return TmuxSession::Available();
}

// The demo started by a small shell script that notes the terminal modes before and after
// and the demo's exit status.
class DemoSession {
  public:
    // BIN_DIR names the directory that holds screen_demo; when it is unset the current directory
    // is used.
    explicit DemoSession(const std::string& term) : term_(term) {
        const char* binDir = std::getenv("BIN_DIR");
        demo_ = std::string(binDir ? binDir : ".") + "/screen_demo";
    }

    // Starts the demo and waits until it has drawn its screen.
    bool Start() {
        // A missing demo binary makes Start return false, so the calling ASSERT_TRUE fails the
        // test instead of skipping it.
        if (!std::filesystem::exists(demo_)) return false;
        // A Ctrl-C sent while the demo's child has the terminal reaches this shell too: the
        // trap keeps it alive (and, unlike an ignored signal, is not inherited).
        session_.Start(
            "trap 'echo shell got SIGINT' INT\n"
            "printf 'before demo\\n'\n"
            "S1=$(stty -g)\n"
            "TERM=" +
            term_ + " " + TmuxSession::Quote(demo_) +
            "\n"
            "rc=$?\n"
            "S2=$(stty -g)\n"
            "[ \"$S1\" = \"$S2\" ] && echo 'tty modes restored'\n"
            "echo \"exit status $rc\"");
        // The demo's key line with no key yet is taken as the sign that the full screen has been
        // drawn. The script around the demo compares `stty -g` from before and after the run, and
        // prints the demo's exit status once it returns.
        return WaitFor("Key: --");
    }
    std::string Tmux(const std::string& arguments) const { return session_.Tmux(arguments); }
    // With colours set, the capture keeps the escape sequences, which is what ColoursAt reads.
    std::string Screen(bool colours = false) const { return session_.Screen(colours); }
    void Send(const std::string& keys) const { session_.Send(keys); }
    bool WaitFor(const std::string& text) const { return session_.WaitFor(text); }

  private:
    TmuxSession session_;
    std::string term_;
    std::string demo_;
};

// The colours in force where `text` starts on a line captured with escapes.
struct Sgr {
    // A value of -1 means no colour has been set since the line began or since the last reset.
    int fg = -1, bg = -1;
    bool bold = false;
};

// Applies each ESC [ ... m sequence in order, up to the first occurrence of `text`. When `text` is
// absent, stop is npos and every sequence on the line is applied.
Sgr ColoursAt(const std::string& line, const std::string& text) {
    Sgr state;
    const std::size_t stop = line.find(text);
    for (std::size_t i = 0; i < stop && i != std::string::npos; ++i) {
        // Any character that does not open an ESC [ sequence is skipped.
        if (line[i] != '\x1b' || i + 1 >= line.size() || line[i + 1] != '[') continue;
        const std::size_t end = line.find('m', i);
        // A sequence whose 'm' lies beyond `text` cannot affect it, so the scan ends there.
        if (end == std::string::npos || end > stop) break;
        std::vector<int> codes;
        std::string number;
        // The parameters are split on ';' up to the closing 'm', and an empty field counts as 0.
        // "\x1b[1;33;44m" gives {1, 33, 44}, which means bold, foreground 3 and background 4;
        // "\x1b[m" gives {0}, a reset.
        for (std::size_t j = i + 2; j <= end; ++j) {
            if (line[j] == ';' || line[j] == 'm') {
                codes.push_back(number.empty() ? 0 : std::stoi(number));
                number.clear();
            } else {
                number += line[j];
            }
        }
        for (std::size_t k = 0; k < codes.size(); ++k) {
            const int c = codes[k];
            if (c == 0)
                state = Sgr{};
            else if (c == 1)
                state.bold = true;
            else if (c == 22)
                state.bold = false;
            else if (c >= 30 && c <= 37)
                state.fg = c - 30;
            else if (c >= 90 && c <= 97)
                state.fg = c - 90 + 8;
            else if (c >= 40 && c <= 47)
                state.bg = c - 40;
            else if ((c == 38 || c == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
                (c == 38 ? state.fg : state.bg) = codes[k + 2];
                k += 2;
            }
        }
        // Resumes just after the 'm'; the loop's ++i moves past it.
        i = end;
    }
    return state;
}

// The parameter is the TERM value that the demo is started with.
class TerminalEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalEndToEnd, DrawsDecodesKeysAndRestoresTheTerminal) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    DemoSession session(GetParam());
    ASSERT_TRUE(session.Start()) << session.Screen();

    const std::vector<std::string> rows = Lines(session.Screen());
    // The tmux window is 80 x 25, so a full capture has at least 25 rows.
    ASSERT_GE(rows.size(), 25u) << session.Screen();
    std::string top = "╔", bottom = "╚";
    // 78 '═' between the two corners make the 80-column frame.
    for (int i = 0; i < 78; ++i) top += "═", bottom += "═";
    EXPECT_EQ(rows[0], top + "╗");
    EXPECT_EQ(rows[24], bottom + "╝");
    // Three bytes are compared because '║' takes three bytes in UTF-8.
    EXPECT_EQ(rows[10].substr(0, 3), "║");

    std::string colourLine;
    for (const std::string& line : Lines(session.Screen(true))) {
        if (line.find("Yellow on blue") != std::string::npos) colourLine = line;
    }
    const Sgr colours = ColoursAt(colourLine, "Yellow on blue");
    // Yellow may arrive either as colour 3 with bold or as bright colour 11, depending on the
    // terminal type.
    EXPECT_TRUE((colours.fg == 3 && colours.bold) || colours.fg == 11) << colourLine;
    EXPECT_EQ(colours.bg, 4) << colourLine;

    struct Press {
        const char* keys;
        const char* shown;
    };
    // Keys use tmux send-keys names, and "-l" sends the character literally. Each press must show
    // its line before the next press is sent, so every key is checked on its own.
    for (const Press& press : {Press{"Up", "Key: 00 48 extended"},
                               {"Home", "Key: 00 47 extended"},
                               {"End", "Key: 00 4F extended"},
                               {"C-End", "Key: 00 75 extended"},
                               {"F1", "Key: 00 3B extended"},
                               {"M-x", "Key: 00 2D extended"},
                               {"-l 'ä'", "Key: 84 00"},
                               {"Enter", "Key: 0D 1C"}}) {
        session.Send(press.keys);
        EXPECT_TRUE(session.WaitFor(press.shown)) << press.keys << "\n" << session.Screen();
    }

    // Escape ends the demo, and the script then prints its exit status.
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("exit status 0")) << session.Screen();
    const std::string after = session.Screen();
    EXPECT_NE(after.find("before demo"), std::string::npos) << after;
    EXPECT_NE(after.find("screen_demo: left full-screen mode"), std::string::npos) << after;
    EXPECT_NE(after.find("tty modes restored"), std::string::npos) << after;
    // No frame remains after exit, which shows that the full-screen view was taken down.
    EXPECT_EQ(after.find("╔"), std::string::npos) << after;
}

TEST_P(TerminalEndToEnd, TooSmallShowsAMessageUntilResized) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    DemoSession session(GetParam());
    ASSERT_TRUE(session.Start()) << session.Screen();
    // 60 x 20 is below the 80 x 25 the demo needs.
    session.Tmux("resize-window -x 60 -y 20");
    ASSERT_TRUE(session.WaitFor("Terminal too small: 80 x 25 needed")) << session.Screen();
    // The frame is not drawn while the message is shown.
    EXPECT_EQ(session.Screen().find("╔"), std::string::npos);
    session.Tmux("resize-window -x 80 -y 25");
    // Once the window is back at 80 x 25, the screen is drawn again and keys are still decoded.
    ASSERT_TRUE(session.WaitFor("Yellow on blue")) << session.Screen();
    EXPECT_EQ(Lines(session.Screen())[0].substr(0, 3), "╔");
    session.Send("Down");
    EXPECT_TRUE(session.WaitFor("Key: 00 50 extended")) << session.Screen();
    session.Send("Escape");
    EXPECT_TRUE(session.WaitFor("exit status 0")) << session.Screen();
}

TEST_P(TerminalEndToEnd, HandsTheTerminalToAChildAndTakesItBack) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    DemoSession session(GetParam());
    ASSERT_TRUE(session.Start()) << session.Screen();
    session.Send("S");
    // "S" makes the demo hand the terminal to a child that reads one line.
    ASSERT_TRUE(session.WaitFor("child 1: type a line")) << session.Screen();
    session.Send("hello Enter");
    // The demo's screen coming back shows that it took the terminal back after the child ended.
    ASSERT_TRUE(session.WaitFor("Yellow on blue")) << session.Screen();
    EXPECT_EQ(Lines(session.Screen())[0].substr(0, 3), "╔");
    // Ctrl-C while the child has the terminal ends the child, not the program.
    session.Send("S");
    ASSERT_TRUE(session.WaitFor("child 2: type a line")) << session.Screen();
    // The shell's trap keeps the script alive through this Ctrl-C.
    session.Send("C-c");
    ASSERT_TRUE(session.WaitFor("Yellow on blue")) << session.Screen();
    session.Send("Up");
    EXPECT_TRUE(session.WaitFor("Key: 00 48 extended")) << session.Screen();
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("exit status 0")) << session.Screen();
    // The child's output is still in the capture after the demo has exited.
    EXPECT_NE(session.Screen().find("child read hello"), std::string::npos) << session.Screen();
}

// Every test runs once with each TERM value.
INSTANTIATE_TEST_SUITE_P(Terms, TerminalEndToEnd, ::testing::Values("screen", "xterm-256color"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and '_', so every other
                             // character is replaced: "xterm-256color" becomes "xterm_256color".
                             std::string name = info.param;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A fatal signal puts the terminal back and still ends the program by that signal.
TEST(TerminalEndToEndSignals, RestoresTheTerminalAndKeepsTheSignalsExitStatus) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* key;
        const char* status;
    };
    // A shell reports death by a signal as 128 plus the signal number, so these statuses stand for
    // SIGABRT, SIGTERM and SIGINT.
    for (const Case& c : {Case{"A", "exit status 134"}, Case{"T", "exit status 143"},
                          Case{"I", "exit status 130"}}) {
        // Each case ends its demo, so each one starts a fresh session.
        DemoSession session("xterm-256color");
        ASSERT_TRUE(session.Start()) << session.Screen();
        session.Send(c.key);
        ASSERT_TRUE(session.WaitFor(c.status)) << c.key << "\n" << session.Screen();
        const std::string after = session.Screen();
        EXPECT_NE(after.find("tty modes restored"), std::string::npos) << c.key << "\n" << after;
        EXPECT_NE(after.find("before demo"), std::string::npos) << c.key << "\n" << after;
        EXPECT_EQ(after.find("╔"), std::string::npos) << c.key << "\n" << after;
    }
}

}  // namespace
