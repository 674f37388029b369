#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace dos {

// Millisecond waits: the pauses after messages, the progress indicator, the exploding box.
class Delays {
  public:
    virtual ~Delays() = default;
    virtual void Delay(int milliseconds) = 0;
};

// Real waits, or none at all when delays are off. Before a real wait it runs the given
// hook, so what the program drew is on the terminal while it waits; a wait that is not
// made shows nothing, so long work with pauses in it does not redraw the terminal each time.
class HostDelays : public Delays {
  public:
    explicit HostDelays(bool on, std::function<void()> beforeWait = {})
        : on_(on), beforeWait_(std::move(beforeWait)) {}
    void SetBeforeWait(std::function<void()> hook) { beforeWait_ = std::move(hook); }
    void Delay(int milliseconds) override;

  private:
    bool on_;
    std::function<void()> beforeWait_;
};

// Keeps every wait and returns at once, for tests.
class RecordingDelays : public Delays {
  public:
    void Delay(int milliseconds) override { waits.push_back(milliseconds); }
    std::vector<int> waits;
};

}  // namespace dos
