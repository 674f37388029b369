#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cataloguer/app/startup.h"
#include "cataloguer/state/cataloguer.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "common/voltary_config.h"
#include "platform/screen/headless.h"
#include "platform/screen/key_decoder.h"
#include "support/test_services.h"

namespace voltary::shell_test {

// Keys for a script: plain text, one extended key, Enter and Esc.
inline std::vector<dos::Key> Typed(std::string_view text) {
    return dos::TextKeys(text);
}
inline dos::Key Ext(std::uint8_t scan) {
    return dos::Extended(scan);
}
inline const dos::Key kEnter = dos::PlainKey(dos::keys::kEnter);
inline const dos::Key kEsc = dos::PlainKey(dos::keys::kEsc);

// A PC attribute byte: foreground (16 and up blink) on background.
inline std::uint8_t Attr(int fg, int bg) {
    return static_cast<std::uint8_t>((bg & 7) << 4 | (fg & 15) | (fg >= 16 ? 0x80 : 0));
}

// Records every wait with the screen as it stood, so a test can read a message that the
// program clears again after its pause.
class SnapshotDelays : public dos::Delays {
  public:
    explicit SnapshotDelays(const dos::Headless& headless) : headless_(headless) {}
    void Delay(int milliseconds) override {
        waits.push_back(milliseconds);
        screens.push_back(headless_.Rows());
        if (onDelay) onDelay();
    }
    std::vector<int> waits;
    std::vector<std::vector<std::string>> screens;
    // Run after each wait: a test changes the world while the program pauses.
    std::function<void()> onDelay;

  private:
    const dos::Headless& headless_;
};

// The cataloguer on the headless screen, drive C: on a temporary directory (the current
// directory at start), colours on unless a test says otherwise.
class ShellTest : public ::testing::Test {
  public:
    ShellTest() { config.colourDisplay = 1; }

    Cataloguer& Make() {
        if (!cataloguer) {
            dos::Services services = t.Get();
            cataloguer = std::make_unique<Cataloguer>(
                dos::Services{services.dos, services.screen, services.frontEnd, services.clock,
                              services.sound, delays, services.memory, services.printers,
                              services.environment},
                config);
        }
        return *cataloguer;
    }

    // Ready for a dialog without start-up: colours, drives, file names, the work window.
    Cataloguer& Ready() {
        Cataloguer& cataloguer = Make();
        SetUpColours(cataloguer);
        cataloguer.start.lastDrive = t.dos.LastDrive();
        cataloguer.start.drive = t.dos.CurrentDrive();
        cataloguer.start.directory = "C:\\";
        DeriveFileNames(cataloguer.tables, cataloguer.config.catalogDirectory,
                        cataloguer.settings.activeCatalog);
        WorkWindow(cataloguer);
        return cataloguer;
    }

    // Leaves only this much of the memory budget free.
    void LimitMemory(std::uint32_t bytes) {
        taken = t.memory.Allocate(t.memory.FreeBytes() - bytes);
    }

    void Keys(const std::vector<dos::Key>& keys) { t.headless.Add(keys); }
    void Keys(dos::Key key) { t.headless.Add(key); }

    // Runs the program with the keys scripted so far. The exit code, or nothing when the
    // keys ran out first: the screen then shows what waited for the next key.
    std::optional<int> Run(const std::vector<std::string>& parameters = {}) {
        Cataloguer& cataloguer = Make();
        try {
            return RunVoltary(cataloguer, parameters);
        } catch (const dos::ScriptExhausted&) {
            return std::nullopt;
        }
    }

    std::string Row(int row) const { return t.headless.Row(row); }
    std::string Text(int row, int from, int to) const { return t.headless.Text(row, from, to); }
    // `text` as it stands from (column, row) of the full screen.
    std::string At(int column, int row, std::size_t length) const {
        return t.headless.Text(row, column, column + static_cast<int>(length) - 1);
    }
    // The screen text at (column, row) as long as `expected` (UTF-8), for
    // EXPECT_EQ(Shown(c, r, text), text).
    std::string Shown(int column, int row, std::string_view expected) const {
        int characters = 0;
        for (char byte : expected) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        return t.headless.Text(row, column, column + characters - 1);
    }
    std::uint8_t AttrAt(int column, int row) const { return t.headless.Attr(column, row); }
    // True when every cell of the text at (column, row) has the attribute.
    bool AllIn(int column, int row, int length, std::uint8_t attr) const {
        for (int i = 0; i < length; ++i) {
            if (AttrAt(column + i, row) != attr) return false;
        }
        return true;
    }
    std::string Dump() const { return t.headless.Dump(); }

    // Files of drive C:.
    std::filesystem::path HostPath(const std::string& name) const { return t.root.path() / name; }
    void WriteFile(const std::string& name, std::size_t bytes, char fill = '\0') {
        std::ofstream(HostPath(name), std::ios::binary) << std::string(bytes, fill);
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(HostPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(HostPath(name)); }

    std::vector<dos::RecordingSound::Tone> Tones() const { return t.sound.tones; }
    bool Beeped(int frequency, int milliseconds) const {
        for (const auto& tone : t.sound.tones) {
            if (tone.frequency == frequency && tone.milliseconds == milliseconds) return true;
        }
        return false;
    }

    // True when some wait showed the text on the row.
    bool ShownDuringWait(int row, const std::string& text) const {
        for (const auto& screen : delays.screens) {
            if (screen[row - 1].find(text) != std::string::npos) return true;
        }
        return false;
    }

    testing_support::TestServices t;
    SnapshotDelays delays{t.headless};
    dos::MemoryBlock taken;
    VoltaryConfig config;
    std::unique_ptr<Cataloguer> cataloguer;
};

// A fixture of its own for tests that run the program several times.
class FreshRun : public ShellTest {
  public:
    void TestBody() override {}
};

}  // namespace voltary::shell_test
