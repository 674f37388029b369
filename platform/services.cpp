/*
 * Builds the host's platform services from dos.conf and hands them out as a Services bundle of
 * references into this object. Create loads the configuration and the drives. The constructor
 * wires the bell and the delay flush to whatever front end exists when they fire, so both work
 * before and after StartTerminal. Get wraps each front end in one MediaSwapKeys that lives as long
 * as this object.
 */
#include "platform/services.h"

#include "platform/drives/drive_factory.h"
#include "platform/screen/terminal.h"

namespace dos {

DriveMap DriveMapOf(const DosConfig& config) {
    DriveMap map;
    map.hostRoot = config.driveRoots;
    map.label = config.driveLabels;
    return map;
}

// On failure the null result comes with error filled by whichever step failed; the one BiosDisk is
// shared by the drives and the Dos object.
std::unique_ptr<HostServices> HostServices::Create(ConfigError& error) {
    DosConfig config;
    DriveSet drives;
    auto bios = std::make_shared<BiosDisk>();
    if (!LoadDosConfig(ConfigDirectory(), config, error) ||
        !MakeConfiguredDrives(config, bios, drives, error)) {
        return nullptr;
    }
    return std::unique_ptr<HostServices>(new HostServices(config, std::move(drives), bios));
}

HostServices::HostServices(const DosConfig& config, DriveSet drives, std::shared_ptr<BiosDisk> bios)
    : config_(config),
      dos_(std::move(drives), std::move(bios)),
      sound_(config.sound,
             [this] {
                 // frontEnd_ is read at call time, not at construction, so a bell before
                 // StartTerminal does nothing.
                 if (frontEnd_) frontEnd_->Bell();
             }),
      delays_(config.delays,
              [this] {
                  if (frontEnd_) frontEnd_->Flush();
              }),
      memory_(config.memory),
      printers_(config.printers),
      environment_(Environment::FromHost()) {}

void HostServices::StartTerminal() {
    if (!frontEnd_) frontEnd_ = std::make_unique<Terminal>(screen_);
}

Services HostServices::Get() {
    return Get(*frontEnd_);
}

Services HostServices::Get(FrontEnd& frontEnd) {
    MediaSwapKeys* keys = nullptr;
    // Front ends are matched by address, so repeated calls with the same one reuse its wrapper
    // instead of adding another.
    for (const auto& made : swapKeys_) {
        if (&made->Inner() == &frontEnd) keys = made.get();
    }
    if (keys == nullptr) {
        swapKeys_.push_back(std::make_unique<MediaSwapKeys>(frontEnd, dos_, sound_));
        keys = swapKeys_.back().get();
    }
    return Services{dos_,    screen_, *keys,     clock_,      sound_,
                    delays_, memory_, printers_, environment_};
}

}  // namespace dos
