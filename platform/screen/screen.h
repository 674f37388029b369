#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace dos {

// One character cell: a code page 437 byte and a PC text attribute
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// The 80 x 25 text screen with the services of a PC text-mode unit. Coordinates are
// 1-based; window-relative unless a call says otherwise. All program output goes here;
// a front end shows it.
class Screen {
  public:
    Screen();

    // Window in full-screen coordinates; the cursor goes to its top-left corner.
    void Window(int left, int top, int right, int bottom);
    void FullWindow() { Window(1, 1, kScreenColumns, kScreenRows); }
    int WindowLeft() const { return left_; }
    int WindowTop() const { return top_; }
    int WindowRight() const { return right_; }
    int WindowBottom() const { return bottom_; }

    void GotoXY(int column, int row);  // ignored outside the window
    int WhereX() const { return cursorX_; }
    int WhereY() const { return cursorY_; }

    // Colours 0-15, plus 16 for blink; both pass through the translation table, which is
    // the identity until a program sets its own.
    void TextColor(int colour);
    void TextBackground(int colour);
    void SetTranslation(const std::array<std::uint8_t, 32>& table) { translation_ = table; }
    const std::array<std::uint8_t, 32>& Translation() const { return translation_; }
    std::uint8_t TextAttr() const { return attr_; }
    void SetTextAttr(std::uint8_t attr) { attr_ = attr; }

    // Writes at the cursor in the current attribute, wrapping at the window's right edge
    // and scrolling the window up at its bottom. CR, LF, BS and BEL act as controls: CR
    // goes to column 1, LF one row down (same column), BS one column left without erasing,
    // and BEL calls the bell handler and leaves no cell.
    void Write(std::string_view text);
    void WriteLn(std::string_view text = {});
    void WriteChar(std::uint8_t ch);

    // A front end (or a test) hears the BEL character through this.
    void SetBellHandler(std::function<void()> bell) { bell_ = std::move(bell); }

    void ClrEol();   // cursor to the window's right edge, current attribute
    void ClrScr();   // the window, current attribute; cursor home
    void InsLine();  // blank line at the cursor row, the rows below move down
    void DelLine();  // the cursor row goes, the rows below move up, blank line at the bottom

    // Cursor shape as the BIOS sets it: start and end scan lines; start bit 5 hides it, and
    // so does a start line below the end line, as on a VGA.
    void SetCursorShape(int start, int end);
    int CursorStart() const { return cursorStart_; }
    int CursorEnd() const { return cursorEnd_; }
    bool CursorVisible() const {
        return (cursorStart_ & 0x20) == 0 && (cursorStart_ & 0x1F) <= (cursorEnd_ & 0x1F);
    }

    // Full-screen coordinates.
    Cell ReadCell(int column, int row) const;
    void PutCell(int column, int row, Cell cell);
    // The cursor in full-screen coordinates.
    int CursorColumn() const { return left_ + cursorX_ - 1; }
    int CursorRow() const { return top_ + cursorY_ - 1; }

    // Monochrome (BIOS video mode 7) or colour (mode 3).
    int VideoMode() const { return videoMode_; }
    void SetVideoMode(int mode) {
        videoMode_ = mode;
        ++generation_;
    }
    int Border() const { return border_; }
    void SetBorder(int colour) {
        border_ = colour;
        ++generation_;
    }

    // A full-screen row as its 80 code page 437 bytes (empty outside the screen).
    std::string RowText(int row) const;

    // Bumped by every change, so a front end knows when to look again.
    std::uint64_t Generation() const { return generation_; }

  private:
    void ScrollUp(int fromRow);
    void NewLine();
    void BlankRow(int row);
    void Changed() { ++generation_; }
    Cell& At(int column, int row) { return cells_[(row - 1) * kScreenColumns + (column - 1)]; }
    const Cell& At(int column, int row) const {
        return cells_[(row - 1) * kScreenColumns + (column - 1)];
    }

    std::array<Cell, kScreenColumns * kScreenRows> cells_{};
    std::array<std::uint8_t, 32> translation_{};
    int left_ = 1, top_ = 1, right_ = kScreenColumns, bottom_ = kScreenRows;
    int cursorX_ = 1, cursorY_ = 1;
    std::uint8_t attr_ = 0x07;
    int cursorStart_ = 6, cursorEnd_ = 7;
    int videoMode_ = 3;
    int border_ = 0;
    std::uint64_t generation_ = 0;
    std::function<void()> bell_;
};

}  // namespace dos
