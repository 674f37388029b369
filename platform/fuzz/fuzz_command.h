#pragma once

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "platform/command/program_execution.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/screen/headless.h"
#include "tests/support/fake_line_terminal.h"

namespace fuzzing {

// Stands in for the user's Ctrl-Break: a batch file that starts itself again runs forever,
// on DOS too, but the fuzzing must go on. Once a run has taken a fifth of a second, every batch
// file on the scratch drive is taken away (again and again until the run ends), so the
// next start of one finds none ("Batch file missing"). Lives until the process ends.
class BatchBreaker {
  public:
    static BatchBreaker& Get(const std::string& root) {
        static BatchBreaker* breaker = new BatchBreaker(root);
        return *breaker;
    }
    void Started() {
        ++runs_;
        running_ = true;
    }
    void Ended() { running_ = false; }

  private:
    explicit BatchBreaker(std::string root) {
        std::thread([this, root = std::move(root)] {
            std::uint64_t seen = 0;
            int ticks = 0;
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                const std::uint64_t run = runs_;
                ticks = run == seen ? ticks + 1 : 0;
                seen = run;
                if (running_ && ticks >= 4) RemoveBatchFiles(root);
            }
        }).detach();
    }
    static void RemoveBatchFiles(const std::string& root) {
        std::error_code ignored;
        for (std::filesystem::recursive_directory_iterator it(root, ignored), end; it != end;
             it.increment(ignored)) {
            std::string extension = it->path().extension().string();
            for (char& c : extension)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (extension == ".BAT") std::filesystem::remove(it->path(), ignored);
        }
    }
    std::atomic<std::uint64_t> runs_{0};
    std::atomic<bool> running_{false};
};

// The built-in command processor started as the programs start it (COMSPEC with "/c ..."),
// on the scratch drive with a few files (and `batch` as RUN.BAT when given), the headless
// screen and keys typed from `typed`. PATH is empty and nothing on the scratch drive may be
// executed, so no host program can run, whatever the bytes say.
inline void RunCommandProcessor(std::string_view parameters, std::string_view typed,
                                const std::string_view* batch = nullptr) {
    FuzzDrive& drive = FuzzDrive::Get();
    drive.Clear();
    drive.Put("A.TXT", "first line\r\nsecond line\r\n");
    drive.Put("README", "no extension\r\n");
    if (drive.Dos().MakeDirectory("C:\\SUB") != dos::kOk) std::abort();
    drive.Put("SUB/B.TXT", "in a subdirectory\r\n");
    if (batch != nullptr) drive.Put("RUN.BAT", *batch);

    dos::Screen screen;
    dos::Headless headless(screen, dos::TextKeys(typed));
    testing_support::FakeLineTerminal line;
    const dos::Environment environment({"COMSPEC=C:\\COMMAND.COM", "PATH=", "PROMPT=$P$G"});
    dos::ProgramExecution execution(drive.Dos(), screen, headless, environment, &line);
    int code = 0;
    BatchBreaker& breaker = BatchBreaker::Get(drive.Root());
    breaker.Started();
    try {
        if (execution.ExecComspec(parameters, code) != dos::kOk) std::abort();
    } catch (const dos::ScriptExhausted&) {
        // The prompt or PAUSE waited for more keys than the input typed.
    }
    breaker.Ended();
}

}  // namespace fuzzing
