/*
 * Opens a dialog box with a short animation. A window grows from the box's centre and is cleared
 * in the box colour at each step. Then a black shadow, the box itself and an optional frame are
 * drawn. The window is left on the box, so callers write in box coordinates starting at (1,1).
 */
#include "menushell/shell.h"

namespace qm {
namespace {

constexpr int kStepMilliseconds = 12;

void DrawFrame(dos::Screen& screen, int x1, int y1, int x2, int y2) {
    const int w = x2 - x1, h = y2 - y1;
    // One row taller than the box, so that the bottom-right corner does not scroll it.
    screen.Window(x1, y1, x2, y2 + 1);
    for (int column = 2; column <= w; ++column) {
        screen.GotoXY(column, 1);
        screen.WriteChar(205);
        screen.GotoXY(column, h + 1);
        screen.WriteChar(205);
    }
    for (int row = 2; row <= h + 1; ++row) {
        screen.GotoXY(1, row);
        screen.WriteChar(186);
        screen.GotoXY(w + 1, row);
        screen.WriteChar(186);
    }
    screen.GotoXY(1, 1);
    screen.WriteChar(201);
    screen.GotoXY(w + 1, 1);
    screen.WriteChar(187);
    screen.GotoXY(1, h + 1);
    screen.WriteChar(200);
    screen.GotoXY(w + 1, h + 1);
    screen.WriteChar(188);
}

}  // namespace

void ExplodingBox(Shell& shell, int x1, int y1, int x2, int y2, int background, bool framed) {
    dos::Screen& screen = shell.services.screen;
    const int w = x2 - x1, h = y2 - y1;
    int left = x1 + w / 2, right = left, top = y1 + h / 2, bottom = top;
    screen.TextBackground(background);
    // Columns grow by one each step and rows every second step. A box 20 columns wide (3 to 23)
    // takes 11 steps, starting from column 13.
    for (int step = 1; step <= w / 2 + 1; ++step) {
        screen.Window(left, top, right, bottom);
        screen.ClrScr();
        shell.services.delays.Delay(kStepMilliseconds);
        if (left > x1) --left;
        if (right < x2) ++right;
        if (step % 2 == 0) {
            if (top > y1) --top;
            if (bottom < y2) ++bottom;
        }
    }
    // This black area sits two columns right and one row down and is then mostly covered by the
    // box, leaving a shadow on the right and bottom.
    screen.Window(x1 + 2, y1 + 1, x2 + 2, y2 + 1);
    screen.TextBackground(0);
    screen.ClrScr();
    screen.Window(x1, y1, x2, y2);
    screen.TextBackground(background);
    screen.ClrScr();
    if (framed) DrawFrame(screen, x1, y1, x2, y2);
    screen.Window(x1, y1, x2, y2);
}

void HideCursor(Shell& shell) {
    shell.services.screen.SetCursorShape(1, 0);
}

void ShowCursor(Shell& shell) {
    shell.services.screen.SetCursorShape(11, 12);
}

void Beep(Shell& shell) {
    shell.services.screen.WriteChar(7);
}

}  // namespace qm
