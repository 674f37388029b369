/*
 * Routes the command processor's text and keys either to the caller's Screen and front end or,
 * once HandOver has run, to the line terminal. Write and Clear keep justCleared_ up to date for
 * the prompt's spacing, and ReadLine edits a line directly on the screen. HandOver suspends the
 * front end and copies the screen, down to the cursor, onto the terminal. TakeBack resumes the
 * front end and returns to screen mode.
 */
#include "platform/command/console.h"

namespace dos {
namespace {

// The longest command line ReadLine accepts, counted in typed characters.
constexpr std::size_t kMaxLine = 127;

}  // namespace

void Console::Write(std::string_view text) {
    justCleared_ = false;
    if (handedOver_) {
        std::string out;
        for (char c : text) {
            // The terminal needs CR LF: a bare LF gets a CR in front of it, so "a\nb" becomes
            // "a\r\nb", and an LF that already follows a CR in the same text is left alone.
            if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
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
            // At least one blank is always written, then more up to the column after a multiple of
            // 8 (WhereX counts from 1): from column 3 the cursor ends at 9, and from 9 at 17.
            do {
                screen_.WriteChar(' ');
            } while ((screen_.WhereX() - 1) % 8 != 0);
        } else {
            screen_.WriteChar(static_cast<std::uint8_t>(c));
        }
    }
}

void Console::Clear() {
    justCleared_ = true;
    if (handedOver_) {
        line_.Clear();
        return;
    }
    screen_.ClrScr();
}

Key Console::ReadKey() {
    if (handedOver_) return line_.ReadKey();
    // The front end is flushed before waiting for a key.
    frontEnd_.Flush();
    return frontEnd_.ReadKey();
}

bool Console::ReadLine(std::string& line, std::string_view previous) {
    if (handedOver_) return line_.ReadLine(line);
    line.clear();
    for (;;) {
        const Key key = ReadKey();
        if (key.extended) {
            // F3 copies the part of previous beyond the typed length: with previous "DIR /W" and
            // "DI" typed, it adds "R /W". Other extended keys are ignored.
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
            // Ctrl-C returns an empty line as accepted input, so the caller runs nothing.
            case 3:
                WriteToScreen("^C\n");
                line.clear();
                return true;
            default:
                // Control characters other than those above are dropped, and so are characters
                // past the 127th.
                if (key.ch >= 32 && line.size() < kMaxLine) {
                    line += static_cast<char>(key.ch);
                    screen_.WriteChar(key.ch);
                }
                break;
        }
    }
}

void Console::HandOver() {
    // A second HandOver does nothing, so the screen is copied to the terminal only once.
    if (handedOver_) return;
    frontEnd_.Flush();
    frontEnd_.Suspend();
    handedOver_ = true;
    ShowScreenOnTerminal();
}

// The terminal's own screen still holds whatever ran before; the program's output belongs
// where the DOS screen left its cursor, under the text above it (a prompt and the command,
// or nothing on a screen cleared for the command).
void Console::ShowScreenOnTerminal() {
    line_.Clear();
    const int lastRow = screen_.CursorRow();
    std::string text;
    for (int row = 1; row <= lastRow; ++row) {
        std::string cells = screen_.RowText(row);
        // The cursor's row keeps only the cells left of the cursor, so column 5 keeps 4. Other
        // rows lose their trailing blanks, and an all-blank row becomes empty because npos + 1 is
        // 0.
        if (row == lastRow) {
            cells.resize(static_cast<std::size_t>(screen_.CursorColumn() - 1));
        } else {
            cells.erase(cells.find_last_not_of(' ') + 1);
        }
        for (char& c : cells) {
            // Cells hold glyphs, never controls: the bytes the terminal would act on show
            // as blanks.
            if (c == '\r' || c == '\n' || c == '\b' || c == '\a' || c == '\t' || c == '\0') {
                c = ' ';
            }
        }
        text += cells;
        // No line break follows the last row, so the program's output continues on it at the
        // cursor's column.
        if (row < lastRow) text += "\r\n";
    }
    line_.Write(text);
}

void Console::TakeBack() {
    // This does nothing unless the console is handed over. Once the front end is resumed, Write
    // and ReadKey use the screen and front end again.
    if (!handedOver_) return;
    frontEnd_.Resume();
    handedOver_ = false;
}

}  // namespace dos
