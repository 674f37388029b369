#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A program run by a shell script in a tmux server of its own, in a window of 80 x 25,
// for end-to-end tests: the pane is read back as text and keys are sent by tmux name.
class TmuxSession {
  public:
    TmuxSession() {
        static int counter = 0;
        socket_ = "e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        dir_ = std::filesystem::temp_directory_path() / socket_;
        std::filesystem::create_directories(dir_);
    }
    ~TmuxSession() {
        Tmux("kill-server");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    static bool Available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

    // A folder of the session's own, removed with it.
    const std::filesystem::path& Dir() const { return dir_; }

    // Runs the script's lines with /bin/sh; the session stays open afterwards so that what
    // the program left on the terminal can be read.
    void Start(const std::string& script) {
        std::ofstream(dir_ / "run.sh") << script << "\nsleep 600\n";
        Tmux("new-session -d -x 80 -y 25 " + Quote("/bin/sh " + (dir_ / "run.sh").string()));
    }

    std::string Tmux(const std::string& arguments) const {
        return Run("env -u TMUX tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>&1");
    }
    // The pane as text, with the colour escapes when asked.
    std::string Screen(bool colours = false) const {
        return Tmux(std::string("capture-pane -p") + (colours ? " -e" : ""));
    }
    // The pane with the lines scrolled off its top.
    std::string History() const { return Tmux("capture-pane -p -S -"); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string text = Screen();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    // The lines down to the last one that shows anything.
    std::vector<std::string> LinesWritten() const {
        std::vector<std::string> lines = Lines();
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    void Send(const std::string& keys) const { Tmux("send-keys " + keys); }

    // Waits until the pane shows the text; false after ten seconds.
    bool WaitFor(const std::string& text) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

    // Waits until line `index` (from 0) of the pane is exactly the text; false after ten
    // seconds.
    bool WaitForLine(std::size_t index, const std::string& text) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::vector<std::string> lines = Lines();
            if (index < lines.size() && lines[index] == text) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

    static std::string Quote(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }

  private:
    static std::string Run(const std::string& command) {
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return output;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
        return output;
    }

    std::string socket_;
    std::filesystem::path dir_;
};

}  // namespace testing_support
