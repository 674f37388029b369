#include "platform/screen/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/screen/terminal_signals.h"

namespace dos {
namespace {

constexpr char kTooSmall[] = "Terminal too small: 80 x 25 needed";

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown, grey) in curses.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool gActive = false;

// The orderly way back for the exit hook: ncurses' own, while the screen is full-screen.
void EndFullScreen() {
    if (!terminal_signals::FullScreen()) return;
    endwin();
    terminal_signals::SetFullScreen(false);
}

// A capability string, or nullptr when the terminal does not have it.
const char* Capability(const char* name) {
    char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// What the fatal-signal path writes: attributes off, cursor back, normal screen back.
std::string ResetSequence(bool cursorStyled) {
    std::string reset;
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
        if (const char* value = Capability(name)) reset += value;
    }
    if (cursorStyled) {
        if (const char* value = Capability("Se")) reset += value;
    }
    return reset;
}

void WriteAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(STDOUT_FILENO, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

}  // namespace

Terminal::Terminal(Screen& screen) : screen_(screen) {
    if (gActive) throw std::runtime_error("the terminal is already in use");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("standard input and output must be a terminal");
    }
    // Only the character type: numbers and messages stay as the C locale makes them.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

    termios shellModes{};
    tcgetattr(STDIN_FILENO, &shellModes);
    terminal_signals::SaveDispositions();
    curses_ = newterm(nullptr, stdout, stdin);
    if (curses_ == nullptr) throw std::runtime_error("the terminal cannot be set up (TERM?)");
    gActive = true;
    set_term(curses_);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // keys are read raw and decoded here
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    typeahead(-1);  // ncurses must not peek at the input it does not read
    SetUpColours();
    SetUpOutput();

    setCursorStyle_ = Capability("Ss");
    terminal_signals::SetFullScreen(true);
    terminal_signals::Install(STDOUT_FILENO, shellModes, ResetSequence(setCursorStyle_ != nullptr),
                              EndFullScreen);
    CheckSize();
}

Terminal::~Terminal() {
    if (state_ == State::kFullScreen) {
        AttributesOff();
        EndFullScreen();
    }
    if (setCursorStyle_ != nullptr && cursorStyle_ >= 0 && state_ != State::kLeft) {
        if (const char* reset = Capability("Se")) WriteAll(reset, std::strlen(reset));
    }
    terminal_signals::Uninstall();
    delscreen(curses_);
    gActive = false;
}

// As many colours as a PC needs, or eight with bright as bold; a terminal with fewer colour
// pairs than 64 counts as one without colours.
void Terminal::SetUpColours() {
    if (!has_colors()) return;
    start_color();
    colours16_ = COLORS >= 16 && COLOR_PAIRS > 128;
    colours_ = colours16_ || COLOR_PAIRS >= 64;
    ansiColours_ = Capability("setaf") != nullptr;
}

CellLook Terminal::LookOf(std::uint8_t attr) const {
    const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    CellLook look;
    look.blink = (attr & 0x80) != 0;
    if (!colours_) {
        // No colours: light backgrounds as reverse video, bright text as bold.
        look.reverse = bg != 0;
        look.bold = (fg & 8) != 0;
        return look;
    }
    // The older colour capabilities number the colours as the PC does.
    const auto colour = [this](int pc) {
        return static_cast<short>(ansiColours_ ? kCursesColour[pc] : pc);
    };
    look.background = colour(bg);
    if (colours16_) {
        look.foreground = static_cast<short>(colour(fg & 7) + (fg & 8));
    } else {
        look.foreground = colour(fg & 7);
        look.bold = (fg & 8) != 0;
    }
    return look;
}

void Terminal::SetUpOutput() {
    const auto text = [](const char* name) {
        const char* value = Capability(name);
        return std::string(value != nullptr ? value : "");
    };
    TerminalSequences sequences;
    sequences.cursorAddress = text("cup");
    sequences.columnAddress = text("hpa");
    sequences.rightCursor = text("cuf");
    sequences.scrollRegion = text("csr");
    sequences.scrollForward = text("ind");
    sequences.scrollReverse = text("ri");
    sequences.attributesOff = text("sgr0");
    sequences.bold = text("bold");
    sequences.blink = text("blink");
    sequences.reverse = text("rev");
    sequences.foreground = text(ansiColours_ ? "setaf" : "setf");
    sequences.background = text(ansiColours_ ? "setab" : "setb");
    sequences.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    std::array<CellLook, 256> looks;
    for (int attr = 0; attr < 256; ++attr) looks[attr] = LookOf(static_cast<std::uint8_t>(attr));
    output_ = std::make_unique<TerminalOutput>(std::move(sequences), looks);
}

// The terminal's own colours back before ncurses ends full-screen mode, whatever the last
// cell drawn left in force.
void Terminal::AttributesOff() {
    if (const char* off = Capability("sgr0")) WriteAll(off, std::strlen(off));
}

// ncurses clears the terminal (entering full-screen mode where it has to) and shows the
// message when the window is too small; the cells are drawn again afterwards.
void Terminal::CheckSize() {
    int rows = 0, columns = 0;
    getmaxyx(stdscr, rows, columns);
    tooSmall_ = rows < kScreenRows || columns < kScreenColumns;
    redrawAll_ = true;
    clearok(curscr, TRUE);
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    if (tooSmall_) {
        mvwaddnstr(stdscr, 0, 0, kTooSmall, columns);
        curs_set(0);
        cursorMode_ = 0;
    }
    wrefresh(stdscr);
}

void Terminal::Flush() {
    if (state_ != State::kFullScreen) return;
    if (terminal_signals::TakeResize()) {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
            resizeterm(size.ws_row, size.ws_col);
        }
        CheckSize();
    }
    if (tooSmall_) return;
    if (!redrawAll_ && screen_.Generation() == shownGeneration_) return;
    TerminalOutput::Cells cells;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column)
            cells[(row - 1) * kScreenColumns + (column - 1)] = screen_.ReadCell(column, row);
    }
    if (redrawAll_) output_->Forget();
    int mode = 0;
    if (screen_.CursorVisible()) {
        // A tall cursor (the insert block) is the "very visible" one.
        mode = (screen_.CursorEnd() & 0x1F) - (screen_.CursorStart() & 0x1F) >= 3 ? 2 : 1;
    }
    const std::string bytes =
        output_->Update(cells, screen_.CursorColumn(), screen_.CursorRow(), mode != 0);
    WriteAll(bytes.data(), bytes.size());
    if (mode != cursorMode_) {
        curs_set(mode);
        cursorMode_ = mode;
    }
    redrawAll_ = false;
    shownGeneration_ = screen_.Generation();
    ShowCursorStyle();
}

// Where the terminal can shape its cursor, the normal cursor is an underline and the
// insert cursor a block, both blinking, as on the PC.
void Terminal::ShowCursorStyle() {
    if (setCursorStyle_ == nullptr || cursorMode_ == 0) return;
    const int style = cursorMode_ == 2 ? 1 : 3;
    if (style == cursorStyle_) return;
    const char* sequence = tiparm(setCursorStyle_, style);
    if (sequence != nullptr) WriteAll(sequence, std::strlen(sequence));
    cursorStyle_ = style;
}

void Terminal::Bell() {
    WriteAll("\a", 1);
}

void Terminal::Suspend() {
    if (state_ != State::kFullScreen) return;
    AttributesOff();
    EndFullScreen();
    if (setCursorStyle_ != nullptr && cursorStyle_ >= 0) {
        if (const char* reset = Capability("Se")) WriteAll(reset, std::strlen(reset));
        cursorStyle_ = -1;
    }
    terminal_signals::HandOver();
    decoder_.Clear();
    state_ = State::kHandedOver;
}

void Terminal::Resume() {
    if (state_ != State::kHandedOver) return;
    terminal_signals::TakeBack();
    state_ = State::kFullScreen;
    terminal_signals::SetFullScreen(true);
    reset_prog_mode();
    cursorMode_ = -1;
    // The child may have left the window another size.
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    CheckSize();
    Flush();
}

void Terminal::Leave() {
    if (state_ == State::kLeft) return;
    if (state_ == State::kFullScreen) {
        if (setCursorStyle_ != nullptr && cursorStyle_ >= 0) {
            if (const char* reset = Capability("Se")) WriteAll(reset, std::strlen(reset));
        }
        AttributesOff();
        EndFullScreen();
    }
    state_ = State::kLeft;
}

Key Terminal::ReadKey() {
    for (;;) {
        Flush();
        if (auto key = decoder_.Next()) {
            if (!tooSmall_ || state_ != State::kFullScreen) return *key;
            continue;  // nobody can see what the key would do
        }
        WaitForInput(decoder_.Waiting() ? kEscapeDelayMilliseconds : -1);
    }
}

bool Terminal::KeyPressed() {
    // The coarse clock (a few milliseconds' steps) is enough for the busy interval and costs
    // a fraction of the precise one, which long work would read once per item.
    timespec coarse{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &coarse);
    const auto now = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::seconds(coarse.tv_sec) + std::chrono::nanoseconds(coarse.tv_nsec)));
    if (now - lastLook_ < kBusyInterval) return decoder_.HasKey() && !tooSmall_;
    lastLook_ = now;
    Flush();
    ReadAvailable();
    if (decoder_.Waiting() && !decoder_.HasKey()) WaitForInput(kEscapeDelayMilliseconds);
    if (tooSmall_ && state_ == State::kFullScreen) {
        decoder_.Clear();
        return false;
    }
    return decoder_.HasKey();
}

// Waits for input (or a resize) at most `milliseconds` (-1: no limit). When the wait runs
// out with bytes held, they are decoded as they stand.
void Terminal::WaitForInput(int milliseconds) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_signals::WakeDescriptor(), POLLIN, 0}};
    const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, milliseconds);
    if (ready == 0) {
        decoder_.Timeout();
        return;
    }
    if (ready < 0) return;  // a signal; the caller looks again
    if (fds[1].revents != 0) terminal_signals::DrainWake();
    if (fds[0].revents != 0 && !ReadAvailable()) throw TerminalClosed();
}

// Reads whatever input is there without waiting. False when input has ended.
bool Terminal::ReadAvailable() {
    for (;;) {
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0) return true;
        if ((fd.revents & POLLIN) == 0) return (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (n <= 0) return false;
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

}  // namespace dos
