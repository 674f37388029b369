#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/drives/dos.h"
#include "platform/media_keys.h"
#include "platform/screen/front_end.h"
#include "platform/screen/screen.h"
#include "platform/system/clock.h"
#include "platform/system/config_file.h"
#include "platform/system/delays.h"
#include "platform/system/dos_config.h"
#include "platform/system/environment.h"
#include "platform/system/memory_budget.h"
#include "platform/system/printers.h"
#include "platform/system/sound.h"

namespace dos {

// Every platform service a program uses, each behind its interface, so that tests can
// hand in the headless screen, scripted keys, a fixed clock and temporary drives.
struct Services {
    Dos& dos;
    Screen& screen;
    FrontEnd& frontEnd;
    Clock& clock;
    Sound& sound;
    Delays& delays;
    MemoryBudget& memory;
    Printers& printers;
    Environment& environment;
};

DriveMap DriveMapOf(const DosConfig& config);

// The services of a program run by a user: dos.conf, the host clock, real delays and the
// terminal (started by StartTerminal, so that a program can print its usage text first).
class HostServices {
  public:
    // Reads dos.conf; false with the error when it is malformed.
    static std::unique_ptr<HostServices> Create(ConfigError& error);

    const DosConfig& Config() const { return config_; }
    // Takes over the terminal. Throws std::runtime_error when there is none.
    void StartTerminal();
    bool TerminalStarted() const { return frontEnd_ != nullptr; }
    // Only after StartTerminal. The keys come through MediaSwapKeys: Ctrl-F4 changes disks.
    Services Get();
    // With a front end of the program's own (one that starts the terminal when first used).
    Services Get(FrontEnd& frontEnd);
    // Without a terminal: for programs that write to standard output.
    Dos& GetDos() { return dos_; }
    MemoryBudget& Memory() { return memory_; }
    Screen& GetScreen() { return screen_; }
    FrontEnd* GetFrontEnd() { return frontEnd_.get(); }

  private:
    HostServices(const DosConfig& config, std::array<std::unique_ptr<Drive>, 26> drives,
                 std::shared_ptr<BiosDisk> bios);

    DosConfig config_;
    Dos dos_;
    Screen screen_;
    std::unique_ptr<FrontEnd> frontEnd_;
    std::vector<std::unique_ptr<MediaSwapKeys>> swapKeys_;  // one per front end handed out
    HostClock clock_;
    BellSound sound_;
    HostDelays delays_;
    MemoryBudget memory_;
    Printers printers_;
    Environment environment_;
};

}  // namespace dos
