#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/screen/headless.h"
#include "platform/services.h"

namespace testing_support {

// A temporary host directory, removed with everything in it at the end of the test.
class TempDir {
  public:
    explicit TempDir(const std::string& tag = "t") {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                (tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// The services of a program under test: drive C: on a temporary directory (current
// drive, root directory), the headless front end, a fixed clock, recorded beeps and waits.
struct TestServices {
    explicit TestServices(std::uint32_t memoryBytes = dos::MemoryBudget::kDefaultBytes)
        : TestServices(dos::DriveMap{}, memoryBytes) {}
    // With further drives beside C: (A: on a disk image, say).
    explicit TestServices(const dos::DriveMap& drives,
                          std::uint32_t memoryBytes = dos::MemoryBudget::kDefaultBytes)
        : dos(MakeMap(root, drives)),
          headless(screen),
          memory(memoryBytes),
          printers({(root.path() / "LPT1.PRN").string(), (root.path() / "LPT2.PRN").string()}) {
        dos.SelectDisk(2);
        dos.ChangeDirectory("C:\\");
        environment.Set("COMSPEC", "C:\\COMMAND.COM");
    }

    dos::Services Get() { return Get(headless); }
    // With a front end of the test's own around the headless one (disk changes, say).
    dos::Services Get(dos::FrontEnd& frontEnd) {
        return dos::Services{dos,    screen, frontEnd, clock,      sound,
                             delays, memory, printers, environment};
    }

    static dos::DriveMap MakeMap(const TempDir& root, dos::DriveMap drives = {}) {
        drives.hostRoot[2] = root.str();
        return drives;
    }

    TempDir root{"drive-c"};
    dos::Dos dos;
    dos::Screen screen;
    dos::Headless headless;
    dos::FixedClock clock{dos::DateTime{1994, 3, 15, 2, 10, 30, 45, 0}};
    dos::RecordingSound sound;
    dos::RecordingDelays delays;
    dos::MemoryBudget memory;
    dos::Printers printers;
    dos::Environment environment;
};

}  // namespace testing_support
