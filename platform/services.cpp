#include "platform/services.h"

#include "platform/screen/terminal.h"

namespace dos {

DriveMap DriveMapOf(const DosConfig& config) {
    DriveMap map;
    map.hostRoot = config.driveRoots;
    map.label = config.driveLabels;
    return map;
}

std::unique_ptr<HostServices> HostServices::Create(ConfigError& error) {
    DosConfig config;
    if (!LoadDosConfig(ConfigDirectory(), config, error)) return nullptr;
    return std::unique_ptr<HostServices>(new HostServices(config));
}

HostServices::HostServices(const DosConfig& config)
    : config_(config),
      dos_(DriveMapOf(config)),
      sound_(config.sound,
             [this] {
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
    return Services{dos_,    screen_, frontEnd,  clock_,      sound_,
                    delays_, memory_, printers_, environment_};
}

}  // namespace dos
