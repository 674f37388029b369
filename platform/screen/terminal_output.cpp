/*
 * Works out the bytes that take the terminal from the picture it is believed to show to a wanted
 * grid of cells. shown_ and known_ mirror the terminal cell by cell, pen_ its attributes and
 * cursorRow_/cursorColumn_ its cursor, and every write keeps them in step. Update may first scroll
 * a block of rows, then writes runs of changed cells, each reached by the cheapest cursor move.
 */
#include "platform/screen/terminal_output.h"

#include <curses.h>

#include <utility>

#include "platform/screen/cp437.h"

namespace dos {
namespace {

constexpr int kColumns = kScreenColumns, kRows = kScreenRows;
// Unchanged cells between two changes are written again when that costs no more bytes than
// moving the cursor over them.
constexpr int kBridgeBytes = 4;
// A row counts as moved to its neighbour when this many of its cells match there.
constexpr int kMovedRow = kColumns - 8;
// Rows that must have moved together for a scroll to pay for itself.
constexpr int kMinScrollRows = 3;

// An empty format is an absent capability; it, or a failed tiparm expansion, gives an empty
// string, which MoveTo treats as not available.
std::string Param(const std::string& format, int a) {
    if (format.empty()) return {};
    const char* text = tiparm(format.c_str(), a);
    return text != nullptr ? text : "";
}

std::string Param(const std::string& format, int a, int b) {
    if (format.empty()) return {};
    const char* text = tiparm(format.c_str(), a, b);
    return text != nullptr ? text : "";
}

// Bytes the CP437 character takes in UTF-8, by code-point range; it prices the cells that a run
// writes again.
int Utf8Length(std::uint8_t ch) {
    const char32_t code = Cp437ToUnicode(ch);
    return code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
}

}  // namespace

TerminalOutput::TerminalOutput(TerminalSequences sequences, const std::array<CellLook, 256>& looks)
    : sequences_(std::move(sequences)), looks_(looks) {}

// With known_ clear, Same fails everywhere, so the next Update redraws every cell and skips
// scrolling.
void TerminalOutput::Forget() {
    known_.reset();
    penKnown_ = false;
    cursorRow_ = cursorColumn_ = -1;
}

int TerminalOutput::SameInRow(const Cells& cells, int wantRow, int shownRow) const {
    int same = 0;
    for (int c = 0; c < kColumns; ++c)
        same += Same(shownRow * kColumns + c, cells[wantRow * kColumns + c]) ? 1 : 0;
    return same;
}

// At most one scroll per Update, upward tried first. Only rows from the first to the last changed
// take part, and they must span at least kMinScrollRows + 1 rows.
void TerminalOutput::Scroll(const Cells& cells, std::string& out) {
    if (sequences_.scrollRegion.empty() || sequences_.cursorAddress.empty()) return;
    int first = -1, last = -1;
    for (int r = 0; r < kRows; ++r) {
        if (SameInRow(cells, r, r) == kColumns) continue;
        if (first < 0) first = r;
        last = r;
    }
    if (first < 0 || last - first < kMinScrollRows) return;
    for (const bool up : {true, false}) {
        if ((up ? sequences_.scrollForward : sequences_.scrollReverse).empty()) continue;
        // The longest run of changed rows that the terminal holds one row further down (up)
        // or up (down): scrolling brings them into place.
        int bestStart = 0, bestLength = 0, start = 0, length = 0;
        for (int r = first; r <= last; ++r) {
            const int from = up ? r + 1 : r - 1;
            // A row has moved when its wanted content sits one row away within the span, nearly
            // whole and better matched there than in its own place.
            const bool moved = from >= first && from <= last &&
                               SameInRow(cells, r, from) >= kMovedRow &&
                               SameInRow(cells, r, from) > SameInRow(cells, r, r);
            if (!moved) {
                length = 0;
                continue;
            }
            if (length++ == 0) start = r;
            if (length > bestLength) {
                bestStart = start;
                bestLength = length;
            }
        }
        if (bestLength < kMinScrollRows) continue;
        // Upward, the region reaches one row below the run and that row is uncovered; e.g. rows 5
        // to 9 shown at rows 6 to 10 give region 5..10. Downward, the region starts one row above
        // the run and its top row is uncovered.
        if (up)
            ScrollRegion(bestStart, bestStart + bestLength, true, out);
        else
            ScrollRegion(bestStart - 1, bestStart + bestLength - 1, false, out);
        return;
    }
}

// top and bottom are 0-based and inclusive; the region is reset to the whole screen afterwards and
// the cursor marked unknown, so the next MoveTo addresses absolutely.
void TerminalOutput::ScrollRegion(int top, int bottom, bool up, std::string& out) {
    out += Param(sequences_.scrollRegion, top, bottom);
    out += Param(sequences_.cursorAddress, up ? bottom : top, 0);
    out += up ? sequences_.scrollForward : sequences_.scrollReverse;
    out += Param(sequences_.scrollRegion, 0, kRows - 1);
    cursorRow_ = cursorColumn_ = -1;
    // The terminal's picture moves with it; the uncovered row holds nothing known.
    const auto copyRow = [this](int to, int from) {
        for (int c = 0; c < kColumns; ++c) {
            shown_[to * kColumns + c] = shown_[from * kColumns + c];
            known_[to * kColumns + c] = known_[from * kColumns + c];
        }
    };
    // The copy order reads each source row before it is overwritten.
    if (up) {
        for (int r = top; r < bottom; ++r) copyRow(r, r + 1);
    } else {
        for (int r = bottom; r > top; --r) copyRow(r, r - 1);
    }
    const int uncovered = up ? bottom : top;
    for (int c = 0; c < kColumns; ++c) known_[uncovered * kColumns + c] = false;
}

// Picks the shortest of cup, hpa and, when moving right, cuf; the relative moves are tried only on
// the cursor's known row.
void TerminalOutput::MoveTo(int row, int column, std::string& out) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    std::string best = Param(sequences_.cursorAddress, row, column);
    if (cursorRow_ == row) {
        const std::string across = Param(sequences_.columnAddress, column);
        if (!across.empty() && across.size() < best.size()) best = across;
        if (column > cursorColumn_) {
            const std::string right = Param(sequences_.rightCursor, column - cursorColumn_);
            if (!right.empty() && right.size() < best.size()) best = right;
        }
    }
    out += best;
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TerminalOutput::Put(const Cell& cell, std::string& out) {
    const CellLook& look = looks_[cell.attr];
    // Dropping any attribute or colour takes sgr0, after which the wanted ones are laid on afresh:
    // pen bold with foreground 7 and look plain with foreground 7 give sgr0, then setaf 7.
    if (!penKnown_ || look != pen_) {
        // Attributes and colours are switched off only all together.
        const bool off = !penKnown_ || (pen_.bold && !look.bold) || (pen_.blink && !look.blink) ||
                         (pen_.reverse && !look.reverse) ||
                         (pen_.foreground >= 0 && look.foreground < 0) ||
                         (pen_.background >= 0 && look.background < 0);
        if (off) {
            out += sequences_.attributesOff;
            pen_ = CellLook{};
        }
        if (look.bold && !pen_.bold) out += sequences_.bold;
        if (look.blink && !pen_.blink) out += sequences_.blink;
        if (look.reverse && !pen_.reverse) out += sequences_.reverse;
        if (look.foreground >= 0 && look.foreground != pen_.foreground)
            out += Param(sequences_.foreground, look.foreground);
        if (look.background >= 0 && look.background != pen_.background)
            out += Param(sequences_.background, look.background);
        pen_ = look;
        penKnown_ = true;
    }
    AppendUtf8(out, Cp437ToUnicode(cell.ch));
    // Past the last column the cursor waits to wrap: where it is then depends on the terminal.
    if (++cursorColumn_ >= kColumns) cursorRow_ = cursorColumn_ = -1;
}

std::string TerminalOutput::Update(const Cells& cells, int column, int row, bool placeCursor) {
    std::string out;
    // The bottom-right cell is taken as already shown, so no run ever writes it.
    if (sequences_.lastCellScrolls) {
        shown_[kCells - 1] = cells[kCells - 1];
        known_[kCells - 1] = true;
    }
    // Scrolling trusts the mirror, so it waits until every cell is known.
    if (known_.all()) Scroll(cells, out);
    for (int r = 0; r < kRows; ++r) {
        const int base = r * kColumns;
        for (int c = 0; c < kColumns;) {
            if (Same(base + c, cells[base + c])) {
                ++c;
                continue;
            }
            // The run of changes from here, taking in unchanged stretches that are cheaper
            // to write again than to move over.
            int end = c;
            // An unchanged stretch is bridged only when another change follows before the row
            // ends, it costs at most kBridgeBytes and it keeps end's attribute. Three plain ASCII
            // cells cost 3 and are written again; a fifth pushes the cost to 5 and ends the run.
            for (int k = c + 1; k < kColumns;) {
                if (!Same(base + k, cells[base + k])) {
                    end = k++;
                    continue;
                }
                int cost = 0, stop = k;
                while (stop < kColumns && Same(base + stop, cells[base + stop]) &&
                       cost <= kBridgeBytes) {
                    if (cells[base + stop].attr != cells[base + end].attr) cost = kBridgeBytes + 1;
                    cost += Utf8Length(cells[base + stop].ch);
                    ++stop;
                }
                if (stop >= kColumns || cost > kBridgeBytes) break;
                k = stop;
            }
            MoveTo(r, c, out);
            for (int k = c; k <= end; ++k) {
                Put(cells[base + k], out);
                shown_[base + k] = cells[base + k];
                known_[base + k] = true;
            }
            c = end + 1;
        }
    }
    if (placeCursor) MoveTo(row - 1, column - 1, out);
    return out;
}

}  // namespace dos
