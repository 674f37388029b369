/*
 * Drives the process's own terminal in line mode and converts between code page 437 and UTF-8 at
 * its edge. Write passes the five control bytes through and turns every other byte into UTF-8.
 * ReadLine reads raw bytes up to LF and converts them back. ReadKey switches to raw mode for a
 * single key only, feeding bytes to a KeyDecoder until it yields a key, and restores the saved
 * settings before it returns.
 */
#include "platform/command/line_terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/screen/cp437.h"
#include "platform/screen/key_decoder.h"

namespace dos {
namespace {

// Writes until all bytes are out, retrying on EINTR. Any other error, or a write of zero bytes,
// drops the rest.
void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool IsControl(unsigned char c) {
    return c == '\r' || c == '\n' || c == '\b' || c == '\a' || c == '\t';
}

}  // namespace

void HostLineTerminal::Write(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte)) {
            out += c;
        } else {
            AppendUtf8(out, Cp437ToUnicode(byte));
        }
    }
    WriteAll(out);
}

void HostLineTerminal::Clear() {
    // Home and erase display: what every terminal that can run the programs understands.
    WriteAll("\x1b[H\x1b[2J");
}

Key HostLineTerminal::ReadKey() {
    termios saved{};
    const bool tty = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios raw = saved;
        // With canonical mode, echo and signal keys off, each byte arrives at once and Ctrl-C
        // reaches the decoder as a byte. Clearing ICRNL keeps Enter as CR.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
        raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    KeyDecoder decoder;
    Key key = PlainKey(13);  // what the end of input counts as
    for (;;) {
        if (auto next = decoder.Next()) {
            key = *next;
            break;
        }
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        // While the decoder is waiting on a partial sequence, poll waits only
        // kEscapeDelayMilliseconds. A timeout calls Timeout so the decoder can settle what it
        // holds without more bytes. Otherwise poll waits without limit.
        const int ready = poll(&fd, 1, decoder.Waiting() ? kEscapeDelayMilliseconds : -1);
        if (ready == 0) {
            decoder.Timeout();
            continue;
        }
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        char buffer[64];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of input or a read error leaves `key` as Enter.
        if (n <= 0) break;
        decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
}

bool HostLineTerminal::ReadLine(std::string& line) {
    line.clear();
    std::string bytes;
    for (;;) {
        char c = 0;
        // Reads one byte at a time so that nothing after the LF is taken from the descriptor.
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) {
            // Ctrl-C: the terminal has dropped the line; start on a fresh one.
            WriteAll("\r\n");
            return true;
        }
        if (n <= 0) {
            // Input that ends without an LF still returns its partial last line. Only an end with
            // nothing read returns false.
            if (bytes.empty()) return false;
            break;
        }
        if (c == '\n') break;
        bytes += c;
    }
    // Drops the CR of a CRLF line end.
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    line = Utf8ToCp437(bytes);
    return true;
}

}  // namespace dos
