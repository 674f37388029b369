/*
 * Holds the 80 x 25 cell array with a window and a window-relative cursor, and implements the
 * text-mode output calls on it. Write stores runs of plain bytes straight into the row and passes
 * control bytes to WriteChar; both wrap at the window's right edge and scroll through NewLine and
 * ScrollUp. Calls that change cells, window or cursor bump the generation so a front end knows to
 * redraw.
 */
#include "platform/screen/screen.h"

#include <algorithm>

namespace dos {

Screen::Screen() {
    // Identity mapping for all 32 colour numbers; the zero-initialised table would otherwise turn
    // every colour into black.
    for (int i = 0; i < 32; ++i) translation_[i] = static_cast<std::uint8_t>(i);
}

void Screen::Window(int left, int top, int right, int bottom) {
    // As the text-mode unit does, a window that does not fit the screen is refused.
    if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
        top > bottom) {
        return;
    }
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    cursorX_ = 1;
    cursorY_ = 1;
    Changed();
}

void Screen::GotoXY(int column, int row) {
    // Bounds are the window's size: in a window 20 columns wide, GotoXY(21, 1) is ignored.
    if (column < 1 || row < 1 || column > right_ - left_ + 1 || row > bottom_ - top_ + 1) return;
    cursorX_ = column;
    cursorY_ = row;
    Changed();
}

void Screen::TextColor(int colour) {
    const std::uint8_t c = translation_[static_cast<unsigned>(colour) & 31];
    // Background bits 4-6 stay; the low nibble of the translated colour becomes the foreground and
    // its bit 4 the blink bit: colour 30 on 0x07 gives 0x8E.
    attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (c & 0x0F) | ((c & 0x10) ? 0x80 : 0));
}

void Screen::TextBackground(int colour) {
    const std::uint8_t c = translation_[static_cast<unsigned>(colour) & 31];
    // Foreground and blink stay; only the low three bits become background, so colour 9 gives
    // background 1.
    attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((c & 0x07) << 4));
}

void Screen::Write(std::string_view text) {
    // Plain characters go into the row a run at a time, as far as the window's right edge:
    // a listing writes a row per record.
    const auto plain = [](std::uint8_t ch) {
        // Only CR, LF, BS and BEL are controls; any other byte, including other values below 32,
        // is stored as a cell.
        return ch > '\r' || (ch != '\r' && ch != '\n' && ch != '\b' && ch != '\a');
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t rest = text.size();
    while (rest > 0) {
        const int width = right_ - left_ + 1;
        const std::size_t room =
            std::min(rest, static_cast<std::size_t>(std::max(width - cursorX_ + 1, 1)));
        std::size_t run = 0;
        while (run < room && plain(bytes[run])) ++run;
        if (run == 0) {
            WriteChar(*bytes++);
            --rest;
            continue;
        }
        Cell* cell = &At(CursorColumn(), CursorRow());
        const std::uint8_t attr = attr_;
        for (std::size_t i = 0; i < run; ++i) cell[i] = Cell{bytes[i], attr};
        bytes += run;
        rest -= run;
        cursorX_ += static_cast<int>(run);
        if (cursorX_ > width) {
            cursorX_ = 1;
            NewLine();
        }
        Changed();
    }
}

void Screen::WriteLn(std::string_view text) {
    Write(text);
    WriteChar('\r');
    WriteChar('\n');
}

void Screen::WriteChar(std::uint8_t ch) {
    switch (ch) {
        case '\r':
            cursorX_ = 1;
            break;
        case '\n':
            NewLine();
            break;
        case '\b':
            if (cursorX_ > 1) --cursorX_;
            break;
        case '\a':
            if (bell_) bell_();
            return;
        default:
            At(CursorColumn(), CursorRow()) = Cell{ch, attr_};
            // Writing the last column moves on at once, so the bottom-right cell of the
            // window scrolls it: callers widen the window to avoid that.
            if (++cursorX_ > right_ - left_ + 1) {
                cursorX_ = 1;
                NewLine();
            }
            break;
    }
    Changed();
}

void Screen::NewLine() {
    if (cursorY_ < bottom_ - top_ + 1) {
        ++cursorY_;
    } else {
        // ScrollUp takes full-screen rows, so the window's top row is passed, not 1.
        ScrollUp(top_);
    }
}

void Screen::BlankRow(int row) {
    for (int column = left_; column <= right_; ++column) At(column, row) = Cell{' ', attr_};
}

void Screen::ScrollUp(int fromRow) {
    // Row by row in one copy each: a printed listing scrolls its window once per line.
    const int width = right_ - left_ + 1;
    // Copying top-down moves each row up before it is overwritten; only the window's columns move.
    for (int row = fromRow; row < bottom_; ++row)
        std::copy_n(&At(left_, row + 1), width, &At(left_, row));
    BlankRow(bottom_);
}

void Screen::ClrEol() {
    for (int column = CursorColumn(); column <= right_; ++column) {
        At(column, CursorRow()) = Cell{' ', attr_};
    }
    Changed();
}

void Screen::ClrScr() {
    for (int row = top_; row <= bottom_; ++row) BlankRow(row);
    cursorX_ = 1;
    cursorY_ = 1;
    Changed();
}

void Screen::InsLine() {
    const int width = right_ - left_ + 1;
    // Rows are copied bottom-up so each is moved before the row above overwrites it.
    for (int row = bottom_; row > CursorRow(); --row)
        std::copy_n(&At(left_, row - 1), width, &At(left_, row));
    BlankRow(CursorRow());
    Changed();
}

void Screen::DelLine() {
    ScrollUp(CursorRow());
    Changed();
}

void Screen::SetCursorShape(int start, int end) {
    cursorStart_ = start;
    cursorEnd_ = end;
    Changed();
}

Cell Screen::ReadCell(int column, int row) const {
    // Outside the screen a default Cell, a blank in attribute 0x07, is returned.
    if (column < 1 || row < 1 || column > kScreenColumns || row > kScreenRows) return Cell{};
    return At(column, row);
}

void Screen::PutCell(int column, int row, Cell cell) {
    if (column < 1 || row < 1 || column > kScreenColumns || row > kScreenRows) return;
    At(column, row) = cell;
    Changed();
}

std::string Screen::RowText(int row) const {
    std::string text;
    if (row < 1 || row > kScreenRows) return text;
    text.reserve(kScreenColumns);
    for (int column = 1; column <= kScreenColumns; ++column) {
        text += static_cast<char>(At(column, row).ch);
    }
    return text;
}

}  // namespace dos
