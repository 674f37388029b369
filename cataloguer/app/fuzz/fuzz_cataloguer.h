#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cataloguer/app/startup.h"
#include "cataloguer/state/cataloguer.h"
#include "cataloguer/ui/runtime_error.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/screen/headless.h"
#include "platform/screen/key_decoder.h"

namespace fuzzing {

// Keys for a script: typed text, an extended key, Enter and Esc.
inline void Type(std::vector<dos::Key>& keys, std::string_view text) {
    for (const dos::Key& key : dos::TextKeys(text)) keys.push_back(key);
}
inline dos::Key Ext(std::uint8_t scan) {
    return dos::Extended(scan);
}
inline const dos::Key kEnter = dos::PlainKey(dos::keys::kEnter);
inline const dos::Key kEsc = dos::PlainKey(dos::keys::kEsc);

// One run of voltary on the headless screen with scripted keys, a fixed clock, no waits,
// and both printers as files in `printerDirectory`; by default on the scratch drive C:
// (current, and the catalog directory).
struct CataloguerRun {
    explicit CataloguerRun(const std::vector<dos::Key>& keys)
        : CataloguerRun(FuzzDrive::Get().Dos(), FuzzDrive::Get().Root(), keys) {}
    CataloguerRun(dos::Dos& dos, const std::string& printerDirectory,
                  const std::vector<dos::Key>& keys)
        : headless(screen, keys),
          printers({printerDirectory + "/LPT1.PRN", printerDirectory + "/LPT2.PRN"}),
          environment({"COMSPEC=C:\\COMMAND.COM", "PATH="}) {
        config.colourDisplay = 1;
        cataloguer = std::make_unique<voltary::Cataloguer>(
            dos::Services{dos, screen, headless, clock, sound, delays, memory, printers,
                          environment},
            config);
    }

    // Runs the program until it ends, its keys run out, or a run-time error stops it (a
    // file error that the program reports as "Runtime error").
    void Run(const std::vector<std::string>& parameters = {}) {
        try {
            voltary::RunVoltary(*cataloguer, parameters);
        } catch (const dos::ScriptExhausted&) {
        } catch (const voltary::RuntimeError&) {
        }
    }

    dos::Screen screen;
    dos::Headless headless;
    dos::FixedClock clock{dos::DateTime{1994, 3, 15, 2, 10, 30, 45, 0}};
    dos::RecordingSound sound;
    dos::RecordingDelays delays;
    dos::MemoryBudget memory;
    dos::Printers printers;
    dos::Environment environment;
    voltary::VoltaryConfig config;
    std::unique_ptr<voltary::Cataloguer> cataloguer;
};

}  // namespace fuzzing
