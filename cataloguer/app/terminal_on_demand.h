#pragma once

#include "platform/screen/front_end.h"
#include "platform/services.h"

namespace voltary {

// The user's terminal, taken only when the program first shows something or waits for a
// key, so that a run that ends with the usage text or an orderly stop never leaves the
// normal screen.
class TerminalOnDemand : public dos::FrontEnd {
  public:
    explicit TerminalOnDemand(dos::HostServices& host) : host_(host) {}

    dos::Key ReadKey() override { return Started().ReadKey(); }
    bool KeyPressed() override { return Started().KeyPressed(); }
    void Flush() override { Started().Flush(); }
    void Bell() override {
        if (host_.TerminalStarted()) host_.GetFrontEnd()->Bell();
    }
    void Suspend() override { Started().Suspend(); }
    void Resume() override { Started().Resume(); }
    void Leave() override {
        if (host_.TerminalStarted()) host_.GetFrontEnd()->Leave();
    }

  private:
    dos::FrontEnd& Started() {
        host_.StartTerminal();
        return *host_.GetFrontEnd();
    }

    dos::HostServices& host_;
};

}  // namespace voltary
