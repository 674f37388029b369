/*
 * Shows the text file under the list cursor in a 14-line window, reading it forward only through
 * TextReader. ViewState holds the lines on screen and the first column shown. Down scrolls by one
 * line read from the file, Up and Home reopen the file at its start, and Right and Left switch
 * between columns 1 and 40. Esc restores the full screen and the cursor.
 */
#include <array>

#include "menushell/shell.h"

namespace qm {
namespace {

constexpr int kPageLines = 14;
constexpr std::size_t kBufferWidth = 120;
constexpr std::size_t kShownWidth = 79;

// A text file read forward line by line: lines end at LF (a CR before it is dropped), the
// file at its end or at a Ctrl-Z. A file that cannot be opened reads as empty.
class TextReader {
  public:
    TextReader(dos::Dos& dos, const std::string& name) {
        // A failed open marks the end, so Fill reads nothing and every ReadLine returns blanks.
        if (dos.Open(name, dos::OpenMode::kRead, 1, file_) != dos::kOk) atEnd_ = true;
        Fill();
    }
    bool AtEnd() const { return atEnd_ && next_ >= buffered_; }
    // The next line cut or padded to 120 characters.
    std::string ReadLine() {
        std::string line;
        while (!AtEnd()) {
            const char c = buffer_[next_++];
            // Refilling as soon as the block is used up lets AtEnd and the CR look-ahead below see
            // the next block, so a CR-LF split across two 4096-byte reads is still one line end.
            if (next_ >= buffered_) Fill();
            if (c == '\n') break;
            // Only a CR followed by LF is dropped; a lone CR stays in the line as a character.
            if (c == '\r' && !AtEnd() && buffer_[next_] == '\n') continue;
            if (line.size() < kBufferWidth) line += c;
        }
        // Characters past 120 were dropped above; a shorter line, and any line read after the end,
        // is padded with blanks to exactly 120.
        line.resize(kBufferWidth, ' ');
        return line;
    }

  private:
    void Fill() {
        next_ = buffered_ = 0;
        if (atEnd_) return;
        std::int32_t done = 0;
        if (file_.Read(buffer_.data(), static_cast<std::int32_t>(buffer_.size()), done) !=
                dos::kOk ||
            done == 0) {
            atEnd_ = true;
            return;
        }
        buffered_ = static_cast<std::size_t>(done);
        for (std::size_t i = 0; i < buffered_; ++i) {
            // Everything from the first Ctrl-Z on is cut off, and atEnd_ stops any further reads.
            if (buffer_[i] == '\x1A') {
                buffered_ = i;
                atEnd_ = true;
                break;
            }
        }
    }

    dos::File file_;
    std::array<char, 4096> buffer_{};
    std::size_t next_ = 0, buffered_ = 0;
    bool atEnd_ = false;
};

struct ViewState {
    std::array<std::string, kPageLines> lines;
    // ShowLine writes 79 characters from this column, so 40 shows columns 40 to 118 of the 120
    // kept.
    std::size_t position = 1;  // 1 or 40
};

void ShowLine(dos::Screen& screen, const ViewState& view, int row) {
    screen.GotoXY(1, row);
    screen.Write(
        view.lines[static_cast<std::size_t>(row - 1)].substr(view.position - 1, kShownWidth));
}

void ShowPage(dos::Screen& screen, const ViewState& view) {
    for (int row = 1; row <= kPageLines; ++row) ShowLine(screen, view, row);
}

// Opens a new reader and fills all 14 lines from the file's start, with blank lines past its end;
// the caller's old reader is replaced.
std::unique_ptr<TextReader> OpenAtStart(Shell& shell, const std::string& name, ViewState& view) {
    auto reader = std::make_unique<TextReader>(shell.services.dos, name);
    for (std::string& line : view.lines) line = reader->ReadLine();
    return reader;
}

}  // namespace

Redraw ViewFile(Shell& shell) {
    const int index = shell.list.CursorIndex();
    // A negative index means the cursor is on no entry; directory lines are not viewed either.
    if (index < 0) return Redraw::kNothing;
    const std::string line = shell.list.lines[static_cast<std::size_t>(index)];
    if (IsDirectoryLine(line)) return Redraw::kNothing;
    dos::Screen& screen = shell.services.screen;
    const std::string name = FileNameOf(line);
    HideCursor(shell);
    screen.GotoXY(1, 1);
    screen.TextColor(15);
    screen.TextBackground(6);
    screen.Write("View: " + name + std::string(75, ' '));
    screen.Window(1, 4, 80, 18);
    screen.TextColor(shell.listText);
    screen.TextBackground(shell.listBackground);
    screen.ClrScr();

    ViewState view;
    std::unique_ptr<TextReader> reader = OpenAtStart(shell, name, view);
    ShowPage(screen, view);
    for (;;) {
        const dos::Key key = WaitKeyWithClock(shell);
        if (key == dos::Plain(dos::keys::kEsc)) break;
        // Any plain key other than Esc is ignored; only extended keys move the view.
        if (!key.extended) continue;
        const std::size_t position = view.position;
        switch (key.ch) {
            case dos::keys::kDown:
                // Once the file is used up Down does nothing, so the last line read stays on the
                // bottom row.
                if (reader->AtEnd()) break;
                for (int i = 0; i + 1 < kPageLines; ++i) view.lines[i] = view.lines[i + 1];
                view.lines[kPageLines - 1] = reader->ReadLine();
                screen.GotoXY(1, 1);
                // Deleting the window's first row scrolls the rest up, so only the new bottom line
                // has to be written.
                screen.DelLine();
                ShowLine(screen, view, kPageLines);
                break;
            case dos::keys::kUp:
            case dos::keys::kHome:
                // Scrolling back is done by rereading from the start, since the reader only goes
                // forward.
                reader = OpenAtStart(shell, name, view);
                ShowPage(screen, view);
                break;
            case dos::keys::kRight:
                if (view.position == 1) view.position = 40;
                break;
            case dos::keys::kLeft:
                if (view.position == 40) view.position = 1;
                break;
            default:
                break;
        }
        // Only a change of column needs the whole page again; Down has already drawn its line.
        if (view.position != position) ShowPage(screen, view);
    }
    screen.FullWindow();
    ShowCursor(shell);
    return Redraw::kScreen | Redraw::kKeepList;
}

}  // namespace qm
