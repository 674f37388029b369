#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "platform/screen/screen.h"

namespace dos {

// The escape sequences of the terminal in use, as terminfo gives them (parameters still to
// fill in); an empty one is a capability the terminal lacks.
struct TerminalSequences {
    std::string cursorAddress;  // cup
    std::string columnAddress;  // hpa
    std::string rightCursor;    // cuf
    std::string scrollRegion;   // csr
    std::string scrollForward;  // ind
    std::string scrollReverse;  // ri
    std::string attributesOff;  // sgr0
    std::string bold, blink, reverse;
    std::string foreground, background;  // setaf, setab
    // Auto margins without the newline glitch: writing the bottom-right cell would scroll
    // the whole screen, so that cell is left alone.
    bool lastCellScrolls = false;
};

// How a PC attribute shows on the terminal: colours as the terminal numbers them (-1 for
// none, on a terminal without colours) and the attributes that stand in for the rest.
struct CellLook {
    short foreground = -1, background = -1;
    bool bold = false, blink = false, reverse = false;
    bool operator==(const CellLook&) const = default;
};

// Turns the screen into terminal output. Only the cells that differ from what the terminal
// shows are sent, with the shortest cursor moves; when a block of lines moved up or down by
// one (a list scrolled), the terminal scrolls it and only the uncovered line is drawn.
class TerminalOutput {
  public:
    static constexpr int kCells = kScreenColumns * kScreenRows;
    using Cells = std::array<Cell, kCells>;

    TerminalOutput(TerminalSequences sequences, const std::array<CellLook, 256>& looks);

    // The terminal was cleared or drawn on by others: the next Update draws every cell.
    void Forget();
    // The bytes that bring the terminal from what it shows to `cells`; the cursor is left at
    // (column, row), 1-based, when `placeCursor`.
    std::string Update(const Cells& cells, int column, int row, bool placeCursor);

  private:
    bool Same(int index, const Cell& cell) const { return known_[index] && shown_[index] == cell; }
    int SameInRow(const Cells& cells, int wantRow, int shownRow) const;
    void Scroll(const Cells& cells, std::string& out);
    void ScrollRegion(int top, int bottom, bool up, std::string& out);
    void MoveTo(int row, int column, std::string& out);
    void Put(const Cell& cell, std::string& out);

    TerminalSequences sequences_;
    std::array<CellLook, 256> looks_;
    Cells shown_{};
    std::bitset<kCells> known_;
    CellLook pen_;
    bool penKnown_ = false;
    int cursorRow_ = -1, cursorColumn_ = -1;  // 0-based; -1 when not known
};

}  // namespace dos
