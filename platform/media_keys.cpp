/*
 * Wraps a front end so that Ctrl-F4 is used up as a media swap. ReadKey skips such keys, and
 * KeyPressed reads ahead, keeping one other key in waiting_ for the next ReadKey.
 */
#include "platform/media_keys.h"

namespace dos {

bool MediaSwapKeys::Swapped(const Key& key) {
    if (!key.extended || key.ch != keys::kCtrlF4) return false;
    if (dos_.SwapMedia() == MediaSwap::kRefused) sound_.Beep(1000, 250);
    return true;
}

Key MediaSwapKeys::ReadKey() {
    // A key that KeyPressed took comes first, so no key is lost or reordered.
    if (waiting_) {
        const Key key = *waiting_;
        waiting_.reset();
        return key;
    }
    for (;;) {
        const Key key = inner_.ReadKey();
        if (!Swapped(key)) return key;
    }
}

bool MediaSwapKeys::KeyPressed() {
    while (!waiting_ && inner_.KeyPressed()) {
        const Key key = inner_.ReadKey();
        if (!Swapped(key)) waiting_ = key;
    }
    return waiting_.has_value();
}

}  // namespace dos
