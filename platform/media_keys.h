#pragma once

#include <optional>

#include "platform/drives/dos.h"
#include "platform/screen/front_end.h"
#include "platform/system/sound.h"

namespace dos {

// Ctrl-F4 while a program waits for a key changes disks, as a DOS emulator does: every
// drive mapped to several media moves to its next one. A drive with a file open keeps its
// medium and a beep says so. The program never sees the key.
class MediaSwapKeys : public FrontEnd {
  public:
    MediaSwapKeys(FrontEnd& inner, Dos& dos, Sound& sound)
        : inner_(inner), dos_(dos), sound_(sound) {}

    const FrontEnd& Inner() const { return inner_; }

    Key ReadKey() override;
    bool KeyPressed() override;
    void Flush() override { inner_.Flush(); }
    void Bell() override { inner_.Bell(); }
    void Suspend() override { inner_.Suspend(); }
    void Resume() override { inner_.Resume(); }
    void Leave() override { inner_.Leave(); }
    bool Colour() const override { return inner_.Colour(); }

  private:
    // True when the key was Ctrl-F4 and has been acted on.
    bool Swapped(const Key& key);

    FrontEnd& inner_;
    Dos& dos_;
    Sound& sound_;
    std::optional<Key> waiting_;  // a key KeyPressed took to look at
};

}  // namespace dos
