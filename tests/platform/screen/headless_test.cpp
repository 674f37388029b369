/*
 * Checks the Headless front end from three sides: a key script, made from constructor keys, Add
 * and AddText, that is played in order and throws ScriptExhausted once empty; readback of a
 * Screen's text as UTF-8 and of its attributes as hex; and counters for the FrontEnd calls a
 * program makes, reached through the base class.
 */
#include "platform/screen/headless.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

TEST(Headless, PlaysItsScriptAndThenThrows) {
    Screen screen;
    Headless front(screen, {Extended(keys::kUp)});
    // AddText turns UTF-8 into plain keys in code page 437, so å arrives as 0x86 and A carries
    // scan code 30.
    front.AddText("Aå");
    front.Add(Plain(keys::kEsc));
    EXPECT_TRUE(front.KeyPressed());
    EXPECT_EQ(front.ReadKey(), Extended(keys::kUp));
    const Key a = front.ReadKey();
    EXPECT_EQ(a, Plain('A'));
    EXPECT_EQ(a.scan, 30);
    EXPECT_EQ(front.ReadKey(), Plain(0x86));
    EXPECT_EQ(front.KeysLeft(), 1u);
    EXPECT_EQ(front.ReadKey(), Plain(27));
    EXPECT_FALSE(front.KeyPressed());
    EXPECT_THROW(front.ReadKey(), ScriptExhausted);
}

TEST(Headless, ReadsTheScreenBack) {
    Screen screen;
    Headless front(screen);
    screen.GotoXY(3, 2);
    screen.TextColor(14);
    screen.TextBackground(1);
    screen.Write("\xC9\xCD\xBB F\x94r");
    EXPECT_EQ(front.Text(2, 3, 9), "╔═╗ För");
    EXPECT_EQ(front.Row(2), "  ╔═╗ För" + std::string(71, ' '));
    // Two hex digits per cell: columns 1 and 2 were not written and keep 07, the seven written
    // characters carry 1E, and column 10 is 07 again.
    EXPECT_EQ(front.AttrRow(2).substr(0, 20), "07071E1E1E1E1E1E1E07");
    EXPECT_EQ(front.Rows().size(), 25u);
    EXPECT_EQ(front.AttrRows()[1], front.AttrRow(2));
    EXPECT_NE(front.Dump().find(" 2 |  ╔═╗ För"), std::string::npos);
    // A start column past the end column gives an empty string.
    EXPECT_EQ(front.Text(2, 10, 5), "");
}

// Suspend then Resume leaves Suspended false while Suspends still counts the one call.
TEST(Headless, CountsWhatTheProgramAsksOfItsFrontEnd) {
    Screen screen;
    Headless headless(screen);
    FrontEnd& front = headless;
    front.Flush();
    front.Bell();
    front.Suspend();
    EXPECT_TRUE(headless.Suspended());
    front.Resume();
    front.Leave();
    EXPECT_EQ(headless.Flushes(), 1);
    EXPECT_EQ(headless.Bells(), 1);
    EXPECT_EQ(headless.Suspends(), 1);
    EXPECT_FALSE(headless.Suspended());
    EXPECT_TRUE(headless.Left());
}

}  // namespace
}  // namespace dos
