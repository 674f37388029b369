/*
 * Draws the top row: the date with a history line for today, and a clock at column 72 that is
 * rewritten only when the second changes. WaitKeyWithClock polls the keyboard and refreshes the
 * clock between polls, calling the shell's idle hook. ClockRefresh puts the list's window and
 * colours back after each draw.
 */
#include <array>
#include <cstdio>

#include "menushell/shell.h"

namespace qm {
namespace {

struct HistoryEvent {
    int month;
    int lastDay;  // the text serves the days of its month up to this one
    const char* text;
};

// One event of Swedish history per date; the dates are the Swedish calendar's of the time.
constexpr std::array<HistoryEvent, 16> kHistory = {{
    {1, 31, "Gustav III föddes i Stockholm år 1746."},
    {2, 4, "Carl Michael Bellman föddes i Stockholm år 1740."},
    {2, 29, "Magnus Stenbock slog danskarna vid Helsingborg 1710."},
    {3, 31, "Gustav III dog 1792 av skottet på maskeradbalen."},
    {4, 30, "Karl XI dog på slottet Tre Kronor i Stockholm 1697."},
    {5, 31, "Gustav Eriksson Vasa föddes, troligen år 1496."},
    {6, 6, "Gustav Vasa valdes till Sveriges kung i Strängnäs 1523."},
    {6, 30, "Karl XII:s armé besegrades vid Poltava år 1709."},
    {7, 31, "Svenska flottan segrade vid Svensksund år 1790."},
    {8, 31, "Bernadotte valdes till svensk tronföljare i Örebro 1810."},
    {9, 30, "Döbeln segrade i slaget vid Jutas år 1808."},
    {10, 31, "Sandels slog ryssarna vid Virta bro år 1808."},
    {11, 6, "Gustav II Adolf stupade i slaget vid Lützen år 1632."},
    {11, 20, "Karl XII besegrade ryssarna i slaget vid Narva år 1700."},
    {11, 30, "Karl XII stupade vid Fredrikstens fästning år 1718."},
    {12, 31, "Gustav II Adolf föddes i Stockholm år 1594."},
}};

}  // namespace

// Within a month the events must be in rising lastDay order. The first event whose lastDay is not
// before the day wins. For month 2, day 10, the event ending at 4 is passed over and the one
// ending at 29 is taken.
std::string HistoryText(int month, int day) {
    for (const HistoryEvent& event : kHistory) {
        if (event.month == month && day <= event.lastDay) return event.text;
    }
    // A day past every lastDay of its month gets that month's last event. A month with no events
    // gives an empty text.
    for (auto event = kHistory.rbegin(); event != kHistory.rend(); ++event) {
        if (event->month == month) return event->text;
    }
    return {};
}

void DrawHistoryLine(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    const dos::DateTime now = shell.services.clock.Now();
    char date[16];
    std::snprintf(date, sizeof date, "%d-%02d-%02d: ", now.year, now.month, now.day);
    screen.GotoXY(1, 1);
    screen.TextColor(15);
    screen.TextBackground(6);
    screen.Write(date);
    screen.TextColor(11);
    // The trailing spaces blank whatever a longer earlier text left on the row.
    screen.Write(Cp(HistoryText(now.month, now.day)) + std::string(33, ' '));
}

void DrawClock(Shell& shell) {
    const dos::DateTime now = shell.services.clock.Now();
    // Nothing is drawn until the second changes, so the polling loop in WaitKeyWithClock does not
    // rewrite the row on every pass.
    if (now.second == shell.lastClockSecond) return;
    dos::Screen& screen = shell.services.screen;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d   ", now.hour, now.minute, now.second);
    screen.TextColor(15);
    screen.TextBackground(6);
    screen.GotoXY(72, 1);
    screen.Write(text);
    shell.lastClockSecond = now.second;
}

void ClockRefresh(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    // The clock sits outside the list's window, so the full screen is opened first. The list
    // colours and window are then restored for whatever draws next.
    screen.FullWindow();
    DrawClock(shell);
    screen.TextColor(shell.listText);
    screen.TextBackground(shell.listBackground);
    screen.Window(1, 4, 80, 18);
}

dos::Key WaitKeyWithClock(Shell& shell) {
    while (!shell.services.frontEnd.KeyPressed()) {
        ClockRefresh(shell);
        shell.idle();
    }
    return shell.services.frontEnd.ReadKey();
}

}  // namespace qm
