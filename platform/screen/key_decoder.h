#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/keyboard.h"

namespace dos {

// How long a front end waits after an Esc for the rest of a sequence before it takes the
// Esc as the key itself.
inline constexpr int kEscapeDelayMilliseconds = 40;

// An ordinary key as a PC keyboard gives it: the character with the scan code of the key
// that types it on a US layout (Enter 28, Esc 1, Backspace 14, letters by their keys), or
// scan 0 where there is no such key.
Key PlainKey(std::uint8_t ch);

// Alt with a letter or digit, as the PC gives it (extended, Alt-Q 16 ... Alt-M 50,
// Alt-1..Alt-9 120-128, Alt-0 129); nothing for other characters.
std::optional<Key> AltKey(std::uint8_t ch);

// Turns the bytes a terminal sends into PC keys. The sequences of xterm (normal and
// application cursor mode, with modifiers), tmux/screen, rxvt and the Linux console are
// built in, so a key works whatever TERM says. Alt arrives as an Esc prefix. UTF-8 input
// becomes code page 437 where it has a byte there; other characters are dropped.
//
// Feed it bytes as they arrive and take the keys. When bytes are held that may still
// grow into a longer sequence (a lone Esc above all), call Timeout() once no further
// byte has come within kEscapeDelayMilliseconds.
class KeyDecoder {
  public:
    void Feed(std::string_view bytes);
    void Timeout();

    bool HasKey() const { return !keys_.empty(); }
    std::optional<Key> Next();
    // Bytes are held that wait for the rest of their sequence.
    bool Waiting() const { return !held_.empty(); }
    void Clear();

  private:
    void Decode(bool timedOut);
    std::size_t DecodeOne(bool timedOut);
    std::size_t DecodeEscape(bool timedOut);
    std::size_t DecodeSequence(std::size_t start, char introducer, bool timedOut);
    std::size_t DecodeUtf8Char(bool timedOut);

    std::string held_;
    std::deque<Key> keys_;
};

}  // namespace dos
