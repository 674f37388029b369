// libFuzzer target: any bytes from the terminal, as the terminal front end hands them to the
// key decoder. The keys must not depend on how read() happened to cut the bytes (all at
// once or one by one give the same keys), and after a timeout nothing is held. A byte 0xFF
// (never sent by a terminal in UTF-8) marks a pause long enough for the timeout in the
// third pass.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/screen/key_decoder.h"

namespace {

void Drain(dos::KeyDecoder& decoder, std::vector<dos::Key>& keys) {
    while (const std::optional<dos::Key> key = decoder.Next()) keys.push_back(*key);
}

bool Same(const std::vector<dos::Key>& a, const std::vector<dos::Key>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].ch != b[i].ch || a[i].extended != b[i].extended || a[i].scan != b[i].scan)
            return false;
    }
    return true;
}

void TimeOut(dos::KeyDecoder& decoder, std::vector<dos::Key>& keys) {
    decoder.Timeout();
    if (decoder.Waiting()) std::abort();
    Drain(decoder, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    dos::KeyDecoder whole;
    std::vector<dos::Key> wholeKeys;
    whole.Feed(bytes);
    Drain(whole, wholeKeys);

    dos::KeyDecoder single;
    std::vector<dos::Key> singleKeys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        single.Feed(bytes.substr(i, 1));
        Drain(single, singleKeys);
    }
    if (!Same(wholeKeys, singleKeys) || whole.Waiting() != single.Waiting()) std::abort();
    TimeOut(whole, wholeKeys);
    TimeOut(single, singleKeys);
    if (!Same(wholeKeys, singleKeys)) std::abort();

    dos::KeyDecoder paused;
    std::vector<dos::Key> pausedKeys;
    std::size_t start = 0;
    for (std::size_t at = bytes.find('\xFF'); start <= bytes.size();
         at = bytes.find('\xFF', start)) {
        paused.Feed(bytes.substr(start, at == std::string_view::npos ? at : at - start));
        Drain(paused, pausedKeys);
        TimeOut(paused, pausedKeys);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return 0;
}
