#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace dos {

// The PC speaker: a tone of a frequency for a duration.
class Sound {
  public:
    virtual ~Sound() = default;
    virtual void Beep(int frequency, int milliseconds) = 0;
};

// The terminal bell when sound is on; the duration is not waited for.
class BellSound : public Sound {
  public:
    BellSound(bool on, std::function<void()> ring) : on_(on), ring_(std::move(ring)) {}
    void Beep(int, int) override {
        if (on_ && ring_) ring_();
    }

  private:
    bool on_;
    std::function<void()> ring_;
};

// Keeps every beep, for tests.
class RecordingSound : public Sound {
  public:
    struct Tone {
        int frequency;
        int milliseconds;
        bool operator==(const Tone&) const = default;
    };
    void Beep(int frequency, int milliseconds) override {
        tones.push_back({frequency, milliseconds});
    }
    std::vector<Tone> tones;
};

}  // namespace dos
