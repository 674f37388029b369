#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menushell/shell.h"
#include "platform/screen/cp437.h"
#include "platform/screen/headless.h"
#include "support/fake_line_terminal.h"
#include "support/host_files.h"
#include "support/test_services.h"

namespace qm_test {

using dos::Extended;
using dos::Plain;
namespace keys = dos::keys;

using namespace dos::keys;

using testing_support::FakeLineTerminal;

// The menu file bytes: ten records, with fields set where a test sets them.
struct MenuFileBytes {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(4650, 0);

    void SetText(int record, std::size_t offset, const std::string& text) {
        const std::size_t at = 465 * static_cast<std::size_t>(record - 1) + offset;
        bytes[at] = static_cast<std::uint8_t>(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            bytes[at + 1 + i] = static_cast<std::uint8_t>(text[i]);
    }
    void Title(int record, const std::string& text) { SetText(record, 0, text); }
    void Name(int record, int entry, const std::string& text) {
        SetText(record, 21 * static_cast<std::size_t>(entry), text);
    }
    void Command(int record, int entry, const std::string& text) {
        SetText(record, 231 + 21 * static_cast<std::size_t>(entry), text);
    }
    void Settings(std::uint8_t sort, std::uint8_t text, std::uint8_t background) {
        bytes[462] = sort;
        bytes[463] = text;
        bytes[464] = background;
    }
};

// The shell on drive C: (a temporary directory), the headless screen and a fixed clock
// (1994-03-15 10:30:45). A run ends when the key script is used up.
class ShellTest : public ::testing::Test, public testing_support::HostFiles<ShellTest> {
    friend class testing_support::HostFiles<ShellTest>;

  protected:
    ShellTest() {
        shell.idle = [this] {
            if (services.headless.KeysLeft() == 0) throw dos::ScriptExhausted();
        };
    }

    void Keys(std::initializer_list<dos::Key> keys) {
        for (const dos::Key& key : keys) services.headless.Add(key);
    }
    void Type(const std::string& text) { services.headless.AddText(text); }
    void Key(std::uint8_t scan) { services.headless.Add(Extended(scan)); }
    void Enter() { services.headless.Add(Plain(keys::kEnter)); }
    void Esc() { services.headless.Add(Plain(keys::kEsc)); }

    // Runs the shell until the keys are used up; false when it ended by itself.
    bool RunUntilKeysEnd() {
        try {
            exitCode = qm::RunShell(shell);
        } catch (const dos::ScriptExhausted&) {
            return true;
        }
        return false;
    }

    void WriteMenuFile(const MenuFileBytes& file, std::size_t size = 4650,
                       const std::string& relative = "QM.INI") const {
        std::ofstream(Host(relative), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.bytes.data()),
                   static_cast<std::streamsize>(size));
    }
    // Sets a file's modification time to noon of a day.
    void SetDate(const std::string& relative, int year, int month, int day) const {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        utimbuf times{std::mktime(&tm), std::mktime(&tm)};
        utime(Host(relative).c_str(), &times);
    }

    std::string Row(int row) const { return services.headless.Row(row); }
    std::string Text(int row, int from, int to) const {
        return services.headless.Text(row, from, to);
    }
    std::uint8_t Attr(int column, int row) const { return services.headless.Attr(column, row); }
    std::string Dump() const { return services.headless.Dump(); }
    // The list line as it stands, as UTF-8.
    std::string Line(int index) const {
        return dos::Cp437ToUtf8(shell.list.lines.at(static_cast<std::size_t>(index)));
    }

    testing_support::TestServices services;
    FakeLineTerminal line;
    qm::Shell shell{services.Get(), &line};
    int exitCode = -1;
};

}  // namespace qm_test
