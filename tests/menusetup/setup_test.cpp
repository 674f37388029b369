// qmsetup: loading the menu file from the root, both screens, saving, and the file as qm
// reads it afterwards.
#include "menusetup/setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menushell/menu_file.h"
#include "menushell/shell.h"
#include "platform/screen/cp437.h"
#include "platform/screen/headless.h"
#include "support/host_files.h"
#include "support/test_services.h"

namespace {

using dos::Extended;
using dos::Plain;
namespace keys = dos::keys;

// HostFiles maps DOS paths to host files under the test root; the friend declaration lets it reach
// the fixture's services.
class SetupTest : public ::testing::Test, public testing_support::HostFiles<SetupTest> {
    friend class testing_support::HostFiles<SetupTest>;

  protected:
    void WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        WriteFile(relative, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<std::uint8_t> ReadBytes(const std::string& relative) const {
        const std::string bytes = ReadFile(relative);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    // A menu file of `size` bytes: every byte its offset's low byte, then the fields given.
    static std::vector<std::uint8_t> Pattern(std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
        return bytes;
    }
    // Writes a length byte and then the text. There is no bounds check, so the text must fit the
    // vector.
    static void SetText(std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& text) {
        bytes[at] = static_cast<std::uint8_t>(text.size());
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 1));
    }

    void Keys(std::initializer_list<dos::Key> list) {
        for (const dos::Key& key : list) services.headless.Add(key);
    }
    void Type(const std::string& text) { services.headless.AddText(text); }
    // Loads as start-up does and runs the editor until the keys end or it saves.
    bool Run() {
        setup.records = {};
        qmsetup::FillDots(setup.records);
        if (!qmsetup::LoadSetupFile(services.dos, setup.records)) return false;
        try {
            code = qmsetup::RunSetup(setup);
        } catch (const dos::ScriptExhausted&) {
            code = -1;
        }
        return true;
    }
    std::string Text(int row, int from, int to) const {
        return services.headless.Text(row, from, to);
    }
    std::uint8_t Attr(int column, int row) const { return services.headless.Attr(column, row); }

    testing_support::TestServices services;
    qmsetup::Setup setup{services.Get()};
    // -2 means RunSetup was never reached.
    int code = -2;
};

TEST_F(SetupTest, TheMenuFileMustBeInTheRootAndRenamable) {
    qmsetup::SetupRecords records{};
    // No QM.INI in the root yet, so loading fails.
    EXPECT_FALSE(qmsetup::LoadSetupFile(services.dos, records));
    std::filesystem::create_directories(Host("SUB"));
    WriteBytes("QM.INI", std::vector<std::uint8_t>(4650, 0));
    services.dos.ChangeDirectory("SUB");
    // The load finds the root's file even from C:\SUB.
    EXPECT_TRUE(qmsetup::LoadSetupFile(services.dos, records));
    EXPECT_TRUE(std::filesystem::exists(Host("QM.INI")));
    // The rename check at load leaves no temporary INI.QM behind, and SUB stays empty.
    EXPECT_FALSE(std::filesystem::exists(Host("SUB/INI.QM")));
    EXPECT_EQ(std::filesystem::directory_iterator(Host("SUB")),
              std::filesystem::directory_iterator());
}

// qmsetup /NEW: a first menu file in the root of the current drive, made only where none
// is, which qm shows white on red, sorted by name.
TEST_F(SetupTest, NewMakesAFirstMenuFileInTheRootOnlyWhenThereIsNone) {
    std::filesystem::create_directories(Host("SUB"));
    services.dos.ChangeDirectory("SUB");
    // Called from C:\SUB, it still writes into the root.
    qmsetup::CreateFirstSetupFile(services.dos);
    const std::vector<std::uint8_t> made = ReadBytes("QM.INI");
    ASSERT_EQ(made.size(), 4650u);
    EXPECT_FALSE(std::filesystem::exists(Host("SUB/QM.INI")));
    for (int record = 0; record < 10; ++record) {
        // Record stride 465. A record holds the title at 0, names at 21*i and commands at 231 +
        // 21*i, so command 10 sits at 441.
        const std::size_t at = 465 * static_cast<std::size_t>(record);
        EXPECT_EQ(made[at], 1);  // title "."
        EXPECT_EQ(made[at + 1], '.');
        EXPECT_EQ(made[at + 231 + 21 * 10], 1);  // command 10 "."
        EXPECT_EQ(made[at + 231 + 21 * 10 + 1], '.');
    }
    EXPECT_EQ(made[462], 0) << "sorted by name";
    EXPECT_EQ(made[463], 15);
    EXPECT_EQ(made[464], 4);

    // Loaded with qm's own reader to check that it accepts the new file.
    std::array<qm::MenuRecord, 11> menus{};
    services.dos.ChangeDirectory("\\");
    ASSERT_TRUE(qm::LoadMenuFile(services.dos, menus));
    EXPECT_EQ(menus[0].textColour, 15);
    EXPECT_EQ(menus[0].backgroundColour, 4);

    // A three-record file, shorter than a full one, still counts as existing.
    const std::vector<std::uint8_t> existing = Pattern(465 * 3);
    WriteBytes("QM.INI", existing);
    qmsetup::CreateFirstSetupFile(services.dos);
    EXPECT_EQ(ReadBytes("QM.INI"), existing) << "an existing file is left alone";
}

TEST_F(SetupTest, AShortFileLoadsItsWholeRecordsAndTheRestStaysDots) {
    // Two whole records plus 100 bytes. The partial third record is not taken, so it and the rest
    // keep their dots.
    std::vector<std::uint8_t> bytes = Pattern(465 * 2 + 100);
    SetText(bytes, 0, "Program");
    SetText(bytes, 465, "Spel");
    WriteBytes("QM.INI", bytes);
    qmsetup::SetupRecords records{};
    qmsetup::FillDots(records);
    ASSERT_TRUE(qmsetup::LoadSetupFile(services.dos, records));
    EXPECT_EQ(records[0].title.str(), "Program");
    EXPECT_EQ(records[1].title.str(), "Spel");
    EXPECT_EQ(records[2].title.str(), ".");
    EXPECT_EQ(records[9].commands[9].str(), ".");
}

TEST_F(SetupTest, TheMenuScreen) {
    std::vector<std::uint8_t> bytes(4650, 0);
    SetText(bytes, 0, "Program");
    SetText(bytes, 21, "Kalkyl");
    SetText(bytes, 252, "cd \\KALK_kalk");
    SetText(bytes, 465, "Spel");
    WriteBytes("QM.INI", bytes);
    ASSERT_TRUE(Run());
    // Text takes the row and then a column range, while Attr takes the column first and then the
    // row.
    EXPECT_EQ(Text(1, 1, 48), "                   QM Meny - S E T U P  » Menyer");
    EXPECT_EQ(Text(3, 1, 10), "Moder Namn");
    EXPECT_EQ(Text(3, 30, 38), "Meny namn");
    EXPECT_EQ(Text(3, 52, 62), "Dos-sträng ");
    EXPECT_EQ(Text(5, 1, 10), " > Program");
    EXPECT_EQ(Text(6, 1, 7), " > Spel");
    EXPECT_EQ(Text(7, 1, 4), " >  ");
    EXPECT_EQ(Text(5, 30, 51), "Kalkyl                ");
    EXPECT_EQ(Text(5, 52, 65), "cd \\KALK_kalk ");
    EXPECT_EQ(Attr(4, 5), 0x3E) << "the selected title on cyan";
    EXPECT_EQ(Attr(11, 5), 0x1E);
    EXPECT_EQ(Attr(30, 5), 0x1E);
    EXPECT_EQ(Text(20, 1, 25), "ESC slutar, Enter väljer.");
    EXPECT_EQ(Attr(1, 20), 0x1D);
    EXPECT_EQ(Text(21, 1, 12), "Nytt namn(?)");
    EXPECT_EQ(Text(23, 1, 1), ">");
    EXPECT_EQ(Text(21, 60, 69), "Dos-sträng");
    EXPECT_EQ(Text(23, 60, 60), ">");
    EXPECT_EQ(Attr(21, 25), 0x5E);
    EXPECT_EQ(Attr(80, 21), 0x5E);
    EXPECT_EQ(Attr(22, 25), 0x1E);

    // Down, Up, Up, Down ends on the second title only because Up on the first title stays there;
    // a wrap to the last title would bring the final Down back to the first.
    Keys({Extended(keys::kDown), Extended(keys::kUp), Extended(keys::kUp), Extended(keys::kDown)});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Attr(4, 6), 0x3E);
    EXPECT_EQ(Text(5, 30, 35), "      ") << "menu 2's entries are shown";
    // Enter moves into the first menu's entries, and Down selects the second entry, on row 6.
    Keys({Plain(keys::kEnter), Extended(keys::kDown)});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Attr(30, 6), 0x3E) << "the selected entry's name and command";
    EXPECT_EQ(Attr(52, 6), 0x3E);
    EXPECT_EQ(Attr(30, 5), 0x1E);
}

TEST_F(SetupTest, EnterOnAnEntryAsksNameCommandAndTitle) {
    WriteBytes("QM.INI", std::vector<std::uint8_t>(4650, 0));
    // Down selects menu 2 and Enter opens it; Down and Enter then edit its second entry.
    Keys({Extended(keys::kDown), Plain(keys::kEnter), Extended(keys::kDown), Plain(keys::kEnter)});
    Type("Kalkyl\r");
    Type("cd \\KALK_kalk\r");
    // The keys run out at the title prompt, so the name and command are kept in the records but
    // nothing is saved.
    ASSERT_TRUE(Run());
    EXPECT_EQ(Text(21, 1, 10), "Moder Namn");
    EXPECT_EQ(Text(23, 1, 3), ">  ") << "the answer is cleared again";
    EXPECT_EQ(setup.records[1].names[1].str(), "Kalkyl");
    EXPECT_EQ(setup.records[1].commands[1].str(), "cd \\KALK_kalk");

    Keys({Extended(keys::kDown), Plain(keys::kEnter), Extended(keys::kDown), Plain(keys::kEnter)});
    Type("Kalkyl\rcd \\KALK_kalk\rVerktyg\r");
    ASSERT_TRUE(Run());
    EXPECT_EQ(setup.records[1].title.str(), "Verktyg");
    EXPECT_EQ(Text(21, 1, 12), "Nytt namn(?)");
    EXPECT_EQ(Text(6, 1, 10), " > Verktyg");
    EXPECT_EQ(Text(6, 30, 35), "Kalkyl");
    EXPECT_EQ(Text(6, 52, 64), "cd \\KALK_kalk");

    // Empty answers keep everything; at most 20 characters are taken.
    Keys({Plain(keys::kEnter), Plain(keys::kEnter)});
    Type("\r\r");
    Type(std::string(25, 'x') + "\r");
    ASSERT_TRUE(Run());
    EXPECT_EQ(setup.records[0].names[0].str(), "");
    EXPECT_EQ(setup.records[0].commands[0].str(), "");
    EXPECT_EQ(setup.records[0].title.str(), std::string(20, 'x'));
}

TEST_F(SetupTest, TheSettingsScreenStepsColoursAndSortOrder) {
    std::vector<std::uint8_t> bytes(4650, 0);
    // 7 is out of range for the sort byte; the text colour is 5 and the background 3.
    bytes[462] = 7;
    bytes[463] = 5;
    bytes[464] = 3;
    WriteBytes("QM.INI", bytes);
    Keys({Plain(keys::kEsc)});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Text(1, 1, 41), "                   QM Meny - S E T U P » ");
    EXPECT_EQ(Text(5, 1, 27), "Text Default:    5         ");
    EXPECT_EQ(Text(6, 1, 27), "Bakgrundfärg:    3         ");
    EXPECT_EQ(Text(7, 1, 23), "Sortera:    Ext        ");
    EXPECT_EQ(Text(8, 1, 24), "Färdigt.    Bye.        ");
    EXPECT_EQ(Attr(1, 5), 0x0E) << "the selected label on background 8, shown black";
    EXPECT_EQ(Attr(15, 5), 0x1E);
    EXPECT_EQ(Text(1, 61, 79), "█▓▒░» VENTIUS «░▒▓█");
    EXPECT_EQ(Attr(61, 1), 0x35);

    // Sixteen steps of the text colour and ten of the background come back round.
    Keys({Plain(keys::kEsc)});
    // Sixteen steps bring the text colour back to 5, and ten steps bring the background back to 3.
    for (int i = 0; i < 16; ++i) Keys({Plain(keys::kEnter)});
    Keys({Extended(keys::kDown)});
    for (int i = 0; i < 10; ++i) Keys({Plain(keys::kEnter)});
    Keys({Plain(keys::kEsc), Extended(keys::kDown), Extended(keys::kDown), Extended(keys::kDown),
          Plain(keys::kEnter)});
    ASSERT_TRUE(Run());
    EXPECT_EQ(code, 0);
    std::vector<std::uint8_t> saved = ReadBytes("QM.INI");
    ASSERT_EQ(saved.size(), 4650u);
    // The sort was never stepped, so an out-of-range 7 is saved as 1, the value shown as Ext.
    EXPECT_EQ(saved[462], 1) << "a sort byte out of range shows Ext and is saved as 1";
    EXPECT_EQ(saved[463], 5);
    EXPECT_EQ(saved[464], 3);

    // The sort word goes Ext, Name, Size, Date, Ext.
    const struct {
        int presses;
        std::uint8_t saved;
    } cases[] = {{1, 0}, {2, 2}, {3, 3}, {4, 1}};
    for (const auto& c : cases) {
        Keys({Plain(keys::kEsc), Extended(keys::kDown), Extended(keys::kDown)});
        for (int i = 0; i < c.presses; ++i) Keys({Plain(keys::kEnter)});
        Keys({Extended(keys::kDown), Plain(keys::kEnter)});
        ASSERT_TRUE(Run());
        EXPECT_EQ(ReadBytes("QM.INI")[462], c.saved) << c.presses;
        // Restores the original file so that each case starts from sort byte 7.
        WriteBytes("QM.INI", bytes);
    }
}

TEST_F(SetupTest, SavingWritesTenRecordsWithTheReadBytesAndTheDots) {
    // Two records with patterned bytes: the rest of the file gets "." fields.
    std::vector<std::uint8_t> bytes = Pattern(930);
    SetText(bytes, 0, "Program");
    SetText(bytes, 465, "Spel");
    WriteBytes("QM.INI", bytes);
    std::filesystem::create_directories(Host("WORK"));
    // Running from C:\WORK, the save goes to WORK\QM.INI and the root's file is left as it was.
    services.dos.ChangeDirectory("WORK");
    Keys({Plain(keys::kEnter), Plain(keys::kEnter)});
    Type("Kalkyl\rcd \\KALK_kalk\r\r");
    Keys({Plain(keys::kEsc), Plain(keys::kEsc), Plain(keys::kEnter), Extended(keys::kDown),
          Extended(keys::kDown), Plain(keys::kEnter), Extended(keys::kDown), Plain(keys::kEnter)});
    ASSERT_TRUE(Run());
    ASSERT_EQ(code, 0);
    EXPECT_EQ(ReadBytes("QM.INI"), bytes) << "the root's file is left as it was";
    const std::vector<std::uint8_t> saved = ReadBytes("WORK/QM.INI");
    ASSERT_EQ(saved.size(), 4650u);

    std::vector<std::uint8_t> expected = bytes;
    expected.resize(4650, 0);
    SetText(expected, 21, "Kalkyl");
    SetText(expected, 252, "cd \\KALK_kalk");
    expected[462] = 0;  // a byte out of range shows Ext, one step makes it Name
    // Pattern byte 463 is 3241 mod 256 = 169. The step 169 + 1 is above 15, so it wraps to 0.
    expected[463] = static_cast<std::uint8_t>(bytes[463] + 1 > 15 ? 0 : bytes[463] + 1);
    // Records 3 to 10 were never read, so the save writes them as "." for the title and every name
    // and command.
    for (int record = 3; record <= 10; ++record) {
        const std::size_t at = 465 * static_cast<std::size_t>(record - 1);
        SetText(expected, at, ".");
        for (std::size_t i = 1; i <= 10; ++i) {
            SetText(expected, at + 21 * i, ".");
            SetText(expected, at + 231 + 21 * i, ".");
        }
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        ASSERT_EQ(saved[i], expected[i]) << "byte " << i << " of record " << i / 465 + 1;
    }
    EXPECT_EQ(services.headless.Row(1), std::string(80, ' ')) << "the screen is cleared at the end";
}

TEST_F(SetupTest, QmReadsWhatQmsetupWrote) {
    WriteBytes("QM.INI", std::vector<std::uint8_t>(4650, 0));
    Keys({Extended(keys::kDown), Plain(keys::kEnter), Plain(keys::kEnter)});
    Type("Skriv\recho hej>\\hej.txt\rVerktyg\r");
    Keys({Plain(keys::kEsc), Plain(keys::kEsc)});
    // Fifteen steps take the text colour from 0 to 15. After Down, one step sets the background to
    // 1. After the next Down, two steps take the sort from Name to Size to Date, which is 3.
    for (int i = 0; i < 15; ++i) Keys({Plain(keys::kEnter)});
    Keys({Extended(keys::kDown), Plain(keys::kEnter), Extended(keys::kDown), Plain(keys::kEnter),
          Plain(keys::kEnter), Extended(keys::kDown), Plain(keys::kEnter)});
    ASSERT_TRUE(Run());
    ASSERT_EQ(code, 0);

    std::array<qm::MenuRecord, 11> menus{};
    qm::LoadMenuFile(services.dos, menus);
    EXPECT_EQ(menus[1].title.str(), "Verktyg");
    EXPECT_EQ(menus[1].names[0].str(), "Skriv");
    EXPECT_EQ(menus[1].commands[0].str(), "echo hej>\\hej.txt");
    EXPECT_EQ(menus[0].title.str(), "");
    EXPECT_EQ(menus[0].sortOrder, 3);
    EXPECT_EQ(menus[0].textColour, 15);
    EXPECT_EQ(menus[0].backgroundColour, 1);

    // The shell shows the menus and runs the entry.
    qm::Shell shell(services.Get());
    // The shell calls idle when it waits for input; throwing here ends RunShell once the keys are
    // used up.
    shell.idle = [this] {
        if (services.headless.KeysLeft() == 0) throw dos::ScriptExhausted();
    };
    // The keys open the second menu and run its first entry, which writes HEJ.TXT in the root.
    Keys({Extended(keys::kF10), Extended(keys::kDown), Plain(keys::kEnter), Plain(keys::kEnter)});
    EXPECT_THROW(qm::RunShell(shell), dos::ScriptExhausted);
    std::ifstream in(Host("HEJ.TXT"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hej\r\n");
    EXPECT_EQ(Attr(1, 25), 0x1F) << "white on blue in the command area";
}

}  // namespace
