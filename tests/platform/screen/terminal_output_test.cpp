// TerminalOutput against a small model of a terminal that follows the sequences it is given:
// whatever the changes, the terminal ends up showing the screen, and a list that moved by
// one line is scrolled rather than drawn again.
#include "platform/screen/terminal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "platform/screen/cp437.h"

namespace dos {
namespace {

// Short names for the 80 x 25 screen size.
constexpr int kColumns = kScreenColumns, kRows = kScreenRows;

// The strings are in terminfo parameter form: %i makes the parameters 1-based and %p1%d prints the
// first one. Cursor address with row 2 and column 5 (0-based) therefore gives "\x1b[3;6H". These
// are the only sequences the Model understands.
TerminalSequences Sequences() {
    TerminalSequences s;
    s.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    s.columnAddress = "\x1b[%i%p1%dG";
    s.rightCursor = "\x1b[%p1%dC";
    s.scrollRegion = "\x1b[%i%p1%d;%p2%dr";
    s.scrollForward = "\n";
    s.scrollReverse = "\x1bM";
    s.attributesOff = "\x1b[m";
    s.bold = "\x1b[1m";
    s.blink = "\x1b[5m";
    s.reverse = "\x1b[7m";
    s.foreground = "\x1b[3%p1%dm";
    s.background = "\x1b[4%p1%dm";
    return s;
}

// Attribute bits 0-2 give the foreground, bits 4-6 the background, bit 3 bold and bit 7 blink.
// 0x4E gives foreground 6, background 4 and bold; 0x17 gives foreground 7 and background 1 without
// bold.
std::array<CellLook, 256> Looks() {
    std::array<CellLook, 256> looks;
    for (int a = 0; a < 256; ++a) {
        looks[a].foreground = static_cast<short>(a & 7);
        looks[a].background = static_cast<short>((a >> 4) & 7);
        looks[a].bold = (a & 8) != 0;
        looks[a].blink = (a & 0x80) != 0;
    }
    return looks;
}

// The terminal: what the sequences above do, and nothing else.
class Model {
  public:
    // One cell as the terminal shows it: a Unicode character in a look.
    struct Shown {
        char32_t ch = U' ';
        CellLook look;
        bool operator==(const Shown&) const = default;
    };

    // A '\n' moves down one row, or scrolls the region when the cursor is on its bottom row, and
    // leaves the column unchanged. Any other byte begins a UTF-8 character, which is written at
    // the cursor and moves the cursor right. The model never wraps, so writing past column 80
    // fails the test.
    void Feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\n') {
                if (row_ == bottom_)
                    Scroll(top_, bottom_, true);
                else
                    ++row_;
                ++i;
            } else if (bytes[i] == '\x1b') {
                i = Escape(bytes, i + 1);
            } else {
                char32_t ch = 0;
                const int n = DecodeUtf8(bytes.substr(i), ch);
                // An ASSERT in a void function returns only from Feed, and the test goes on.
                ASSERT_GT(n, 0);
                ASSERT_LT(column_, kColumns) << "written past the last column";
                cells_[row_ * kColumns + column_++] = Shown{ch, pen_};
                i += static_cast<std::size_t>(n);
            }
        }
    }
    const Shown& At(int index) const { return cells_[index]; }
    int Row() const { return row_; }
    int Column() const { return column_; }

  private:
    // 'M' is reverse index. Any other sequence is read as CSI with at most two numbers. The 'm'
    // sequences carry one parameter each, which matches the Sequences above.
    std::size_t Escape(std::string_view bytes, std::size_t i) {
        if (bytes[i] == 'M') {
            if (row_ == top_)
                Scroll(top_, bottom_, false);
            else
                --row_;
            return i + 1;
        }
        EXPECT_EQ(bytes[i], '[');
        int values[2] = {0, 0}, count = 0;
        for (++i; (bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'; ++i) {
            if (bytes[i] == ';')
                ++count;
            else
                values[count] = values[count] * 10 + (bytes[i] - '0');
        }
        switch (bytes[i]) {
            case 'H':
                row_ = values[0] - 1, column_ = values[1] - 1;
                break;
            case 'G':
                column_ = values[0] - 1;
                break;
            case 'C':
                column_ += values[0];
                break;
            case 'r':
                // Setting the region also homes the cursor, as terminals do.
                top_ = values[0] - 1, bottom_ = values[1] - 1, row_ = column_ = 0;
                break;
            case 'm':
                if (values[0] == 0) pen_ = CellLook{};
                if (values[0] == 1) pen_.bold = true;
                if (values[0] == 5) pen_.blink = true;
                if (values[0] / 10 == 3) pen_.foreground = static_cast<short>(values[0] % 10);
                if (values[0] / 10 == 4) pen_.background = static_cast<short>(values[0] % 10);
                break;
            default:
                ADD_FAILURE() << "unknown sequence " << bytes[i];
        }
        return i + 1;
    }
    // A new line takes the colours in force, as terminals with background erase do.
    void Scroll(int top, int bottom, bool up) {
        // Copying runs away from the row that is freed, so no row is overwritten before it is
        // read.
        const auto copy = [this](int to, int from) {
            for (int c = 0; c < kColumns; ++c)
                cells_[to * kColumns + c] = cells_[from * kColumns + c];
        };
        if (up) {
            for (int r = top; r < bottom; ++r) copy(r, r + 1);
        } else {
            for (int r = bottom; r > top; --r) copy(r, r - 1);
        }
        for (int c = 0; c < kColumns; ++c)
            cells_[(up ? bottom : top) * kColumns + c] = Shown{U' ', pen_};
    }

    std::array<Shown, kColumns * kRows> cells_{};
    CellLook pen_;
    // The scroll region starts as the whole screen.
    int row_ = 0, column_ = 0, top_ = 0, bottom_ = kRows - 1;
};

class TerminalOutputTest : public ::testing::Test {
  protected:
    // Sends the change to the model, then compares every cell with cells_ after mapping through
    // Cp437ToUnicode and looks_. It stops at the first mismatch so that one fault does not give up
    // to 2000 failures. Column and row are 1-based, and `place` asks for the cursor to be put
    // there. The bytes are returned so tests can check them exactly.
    std::string Update(int column = 1, int row = 1, bool place = false) {
        const std::string bytes = output_.Update(cells_, column, row, place);
        model_.Feed(bytes);
        for (int i = 0; i < kColumns * kRows; ++i) {
            const Model::Shown want{Cp437ToUnicode(cells_[i].ch), looks_[cells_[i].attr]};
            EXPECT_EQ(model_.At(i), want)
                << "row " << i / kColumns + 1 << " column " << i % kColumns + 1;
            if (model_.At(i) != want) break;
        }
        return bytes;
    }
    // Column and row are 1-based.
    Cell& At(int column, int row) { return cells_[(row - 1) * kColumns + column - 1]; }
    void Text(int column, int row, std::string_view text, std::uint8_t attr) {
        // Each byte of `text` is stored as a CP437 code.
        for (char ch : text) At(column++, row) = Cell{static_cast<std::uint8_t>(ch), attr};
    }
    // A list in rows 7 to 21 between a frame, as the cataloguer shows it.
    void ListRow(int row, int entry) {
        // The frame sits in columns 1 and 80 in attribute 0x01, and the entry text uses 0x0A.
        At(1, row) = Cell{0xB0, 0x01};
        Text(2, row,
             " FILE" + std::to_string(entry) + "    .TXT  DISK" + std::to_string(entry % 7) +
                 "   ........     " + std::to_string(entry * 7919 % 99999) + "  Jan  1,1993",
             0x0A);
        // Cells not yet in 0x0A become spaces, so the whole row between the frame shares one look.
        for (int c = 2; c <= 79; ++c) {
            if (At(c, row).attr != 0x0A) At(c, row) = Cell{' ', 0x0A};
        }
        At(80, row) = Cell{0xBA, 0x01};
    }

    // looks_ must be declared before output_, because members are initialised in declaration order
    // and output_ is built from looks_.
    std::array<CellLook, 256> looks_ = Looks();
    TerminalOutput output_{Sequences(), looks_};
    TerminalOutput::Cells cells_{};
    Model model_;
};

TEST_F(TerminalOutputTest, DrawsEverythingFirstThenOnlyWhatChanged) {
    // Row r is filled with the letter 'a' + r % 26, so row 4 holds 'e'.
    for (int row = 1; row <= kRows; ++row) Text(1, row, std::string(80, 'a' + row % 26), 0x17);
    // The first Update draws every one of the 2000 cells.
    EXPECT_GE(Update().size(), 2000u);
    // Nothing has changed, so nothing is sent.
    EXPECT_EQ(Update(), "");
    At(6, 3) = Cell{'X', 0x17};
    // Only the cursor move and the character are sent, because the pen already matches.
    EXPECT_EQ(Update(), "\x1b[3;6HX");
    // Two changes a few plain cells apart go out as one run; far apart, with a move.
    At(10, 4) = At(13, 4) = At(40, 4) = Cell{'Y', 0x17};
    // Columns 10 and 13 are three apart, so the two unchanged 'e' between them are rewritten,
    // which is shorter than a move. Column 40 is far away and on the same row, so a column address
    // "\x1b[40G" is used.
    EXPECT_EQ(Update(), "\x1b[4;10HYeeY\x1b[40GY");
    // Colours change on their own; bold goes off only with everything else.
    At(5, 5) = Cell{'Z', 0x4E};
    // 0x4E sets bold, foreground 6 and background 4.
    EXPECT_EQ(Update(), "\x1b[5;5H\x1b[1m\x1b[36m\x1b[44mZ");
    At(6, 5) = Cell{'W', 0x17};
    // 0x17 is not bold, so everything is reset first and then foreground 7 and background 1 are
    // set.
    EXPECT_EQ(Update(), "\x1b[m\x1b[37m\x1b[41mW");
    // After Forget everything goes out again.
    output_.Forget();
    // Forget discards the record of what the terminal shows, so the next Update redraws all of it.
    EXPECT_GE(Update().size(), 2000u);
}

TEST_F(TerminalOutputTest, AListThatMovesOneLineIsScrolled) {
    for (int row = 1; row <= kRows; ++row) Text(1, row, std::string(80, ' '), 0x07);
    // List rows 7 to 21 show entries 7 to 21.
    for (int row = 7; row <= 21; ++row) ListRow(row, row);
    Update();
    // Down: every row shows the next entry, a new one at the bottom; the thumb moves.
    for (int row = 7; row <= 21; ++row) ListRow(row, row + 1);
    // The thumb in column 1 moves to row 9.
    At(1, 9) = Cell{0xB1, 0x1F};
    const std::string down = Update();
    // rfind(..., 0) == 0 tests for a prefix. The sequence sets the region to rows 7-21, goes to
    // row 21 column 1, lets '\n' scroll the region up, and then restores rows 1-25.
    EXPECT_EQ(down.rfind("\x1b[7;21r\x1b[21;1H\n\x1b[1;25r", 0), 0u) << down;
    // Fifteen redrawn rows would take far more than 200 bytes, so the size shows the rows were
    // scrolled rather than drawn.
    EXPECT_LT(down.size(), 200u);
    // Up: the other way.
    for (int row = 7; row <= 21; ++row) ListRow(row, row);
    const std::string up = Update();
    // The way back sets the same region, goes to row 7 and uses reverse index.
    EXPECT_EQ(up.rfind("\x1b[7;21r\x1b[7;1H\x1bM\x1b[1;25r", 0), 0u) << up;
    EXPECT_LT(up.size(), 200u);
}

// Random screens, changed at random places and by moved blocks of lines: the terminal
// always ends up showing the screen, with the cursor where it was asked for.
TEST_F(TerminalOutputTest, TheTerminalAlwaysShowsTheScreen) {
    // The fixed seed makes every run produce the same rounds.
    std::mt19937 random(17);
    const auto randomCell = [&] {
        return Cell{static_cast<std::uint8_t>(random() % 256),
                    static_cast<std::uint8_t>(random() % 256)};
    };
    for (Cell& cell : cells_) cell = randomCell();
    Update();
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        // Kind 0 changes up to 39 random cells, kind 1 moves a block of rows up and kind 2 moves
        // it down.
        const int kind = static_cast<int>(random() % 3);
        if (kind == 0) {
            for (int n = static_cast<int>(random() % 40); n > 0; --n)
                cells_[random() % cells_.size()] = randomCell();
        } else {
            // top is 0..19 and bottom is top + 3 up to 24 (0-based), so a block spans at least
            // four rows and may reach the last row.
            const int top = static_cast<int>(random() % 20),
                      bottom = top + 3 + random() % (22 - top);
            const bool up = kind == 1;
            // The block is shifted by one row, the way a scroll would shift it, and the freed row
            // gets random cells.
            for (int i = 0; i < bottom - top; ++i) {
                const int to = up ? top + i : bottom - i, from = up ? to + 1 : to - 1;
                for (int c = 0; c < kColumns; ++c)
                    cells_[to * kColumns + c] = cells_[from * kColumns + c];
            }
            for (int c = 0; c < kColumns; ++c)
                cells_[(up ? bottom : top) * kColumns + c] = randomCell();
            // Sometimes one extra cell changes as well, so the move is not a clean scroll.
            if (random() % 2) cells_[random() % cells_.size()] = randomCell();
        }
        const int column = 1 + static_cast<int>(random() % kColumns),
                  row = 1 + static_cast<int>(random() % kRows);
        Update(column, row, true);
        // The model's cursor is 0-based, and the requested column and row are 1-based.
        EXPECT_EQ(model_.Row(), row - 1);
        EXPECT_EQ(model_.Column(), column - 1);
    }
}

// Auto margins without the newline glitch: the bottom-right cell is never written.
TEST(TerminalOutput, LeavesTheLastCellWhenWritingItWouldScroll) {
    TerminalSequences sequences = Sequences();
    // With this flag set, writing the bottom-right cell would scroll the terminal.
    sequences.lastCellScrolls = true;
    TerminalOutput output(sequences, Looks());
    TerminalOutput::Cells cells{};
    for (Cell& cell : cells) cell = Cell{'q', 0x07};
    const std::string bytes = output.Update(cells, 1, 1, false);
    // All cells but the last are written, which gives 1999 'q'.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'q'), kColumns * kRows - 1);
    cells.back() = Cell{'z', 0x07};
    // A change to the last cell alone produces no bytes at all.
    EXPECT_EQ(output.Update(cells, 1, 1, false), "");
}

}  // namespace
}  // namespace dos
