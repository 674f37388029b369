#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/command/program_execution.h"
#include "platform/screen/cp437.h"
#include "platform/screen/headless.h"
#include "support/fake_line_terminal.h"
#include "support/host_files.h"
#include "support/test_services.h"

namespace command_test {

using testing_support::FakeLineTerminal;

// Drive C: on a temporary directory, the headless screen, and the built-in processor run
// as a program would run it: Exec of COMSPEC with "/c command".
class CommandTest : public ::testing::Test, public testing_support::HostFiles<CommandTest> {
    friend class testing_support::HostFiles<CommandTest>;

  protected:
    int Run(const std::string& command) {
        int code = -1;
        EXPECT_EQ(exec.ExecComspec("/c " + command, code), dos::kOk) << command;
        return code;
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
