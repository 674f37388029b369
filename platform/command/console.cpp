#include "platform/command/console.h"

namespace dos {
namespace {

constexpr std::size_t kMaxLine = 127;

}  // namespace

void Console::Write(std::string_view text) {
    if (handedOver_) {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        line_.Write(out);
        return;
    }
    WriteToScreen(text);
}

void Console::WriteToScreen(std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            screen_.WriteChar('\r');
            screen_.WriteChar('\n');
        } else if (c == '\t') {
            do {
                screen_.WriteChar(' ');
            } while ((screen_.WhereX() - 1) % 8 != 0);
        } else {
            screen_.WriteChar(static_cast<std::uint8_t>(c));
        }
    }
}

void Console::Clear() {
    if (handedOver_) {
        line_.Write("\x1b[H\x1b[2J");
        return;
    }
    screen_.ClrScr();
}

Key Console::ReadKey() {
    if (handedOver_) return line_.ReadKey();
    frontEnd_.Flush();
    return frontEnd_.ReadKey();
}

bool Console::ReadLine(std::string& line, std::string_view previous) {
    if (handedOver_) return line_.ReadLine(line);
    line.clear();
    for (;;) {
        const Key key = ReadKey();
        if (key.extended) {
            if (key.ch == keys::kF3 && line.size() < previous.size()) {
                const std::string_view rest = previous.substr(line.size());
                line += rest;
                WriteToScreen(rest);
            }
            continue;
        }
        switch (key.ch) {
            case keys::kEnter:
                WriteToScreen("\n");
                return true;
            case keys::kBackspace:
                if (!line.empty()) {
                    line.pop_back();
                    WriteToScreen("\b \b");
                }
                break;
            case keys::kEsc:
                while (!line.empty()) {
                    line.pop_back();
                    WriteToScreen("\b \b");
                }
                break;
            case 3:
                WriteToScreen("^C\n");
                line.clear();
                return true;
            default:
                if (key.ch >= 32 && line.size() < kMaxLine) {
                    line += static_cast<char>(key.ch);
                    screen_.WriteChar(key.ch);
                }
                break;
        }
    }
}

void Console::HandOver() {
    if (handedOver_) return;
    frontEnd_.Flush();
    frontEnd_.Suspend();
    handedOver_ = true;
}

void Console::TakeBack() {
    if (!handedOver_) return;
    frontEnd_.Resume();
    handedOver_ = false;
}

}  // namespace dos
