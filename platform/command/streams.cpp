/*
 * Implements the console, file and NUL streams that internal commands read and write, on top of
 * Console and DOS File objects.
 */
#include "platform/command/streams.h"

namespace dos {

void FileOutput::Write(std::string_view text) {
    std::int32_t done = 0;
    file_.Write(text.data(), static_cast<std::int32_t>(text.size()), done);
}

bool ConsoleInput::ReadChar(std::uint8_t& ch) {
    const Key key = console_.ReadKey();
    ch = key.extended ? 0 : key.ch;
    return true;
}

bool FileInput::ReadChar(std::uint8_t& ch) {
    std::int32_t done = 0;
    // A read error and end of file, where fewer than one byte is read, both end the input.
    return file_.Read(&ch, 1, done) == kOk && done == 1;
}

}  // namespace dos
