#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/command/line_terminal.h"
#include "platform/command/program_execution.h"
#include "platform/screen/cp437.h"
#include "platform/screen/headless.h"
#include "support/test_services.h"

namespace command_test {

// The terminal in line mode as a test sees it: what was written, keys and lines to give.
class FakeLineTerminal : public dos::LineTerminal {
  public:
    void Write(std::string_view text) override { written += text; }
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

    std::string written;
    std::deque<dos::Key> keys;
    std::deque<std::string> lines;
};

// Drive C: on a temporary directory, the headless screen, and the built-in processor run
// as a program would run it: Exec of COMSPEC with "/c command".
class CommandTest : public ::testing::Test {
  protected:
    int Run(const std::string& command) {
        int code = -1;
        EXPECT_EQ(exec.ExecComspec("/c " + command, code), dos::kOk) << command;
        return code;
    }

    std::string Host(const std::string& relative) const {
        return (services.root.path() / relative).string();
    }
    void WriteFile(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        std::ofstream(Host(relative), std::ios::binary) << bytes;
    }
    void WriteScript(const std::string& relative, const std::string& body) const {
        WriteFile(relative, "#!/bin/sh\n" + body);
        chmod(Host(relative).c_str(), 0755);
    }
    void MakeDir(const std::string& relative) const {
        std::filesystem::create_directories(Host(relative));
    }
    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(Host(relative));
    }
    std::string CurrentDirectory() const {
        std::string directory;
        services.dos.GetCurrentDirectory(0, directory);
        return std::string(1, static_cast<char>('A' + services.dos.CurrentDrive())) + ":\\" +
               directory;
    }
    // The whole screen, rows joined with newlines, trailing blanks dropped.
    std::string ScreenText() const {
        std::string text;
        for (const std::string& row : services.headless.Rows()) {
            std::string trimmed = row;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            text += trimmed + "\n";
        }
        return text;
    }
    bool OnScreen(const std::string& text) const {
        return ScreenText().find(text) != std::string::npos;
    }

    testing_support::TestServices services;
    FakeLineTerminal line;
    dos::ProgramExecution exec{services.Get(), &line};
};

}  // namespace command_test
