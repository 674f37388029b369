#pragma once

#include <cstdint>

#include "common/voltary_config.h"
#include "platform/services.h"

namespace voltary {

// What the screen keeps between one call of the toolkit and the next.
struct ScreenState {
    int mainHighlight = 1;             // the main menu's entry under the bar
    int progressCounter = 0;           // the step of the turning progress indicator
    int scrollThumb = 1;               // the row of the list's scroll-bar thumb
    std::uint8_t editorEndingKey = 0;  // the key that ended the last line edit
};

// What the screen toolkit draws and reads with: the platform services, the configuration
// record (for its colours, replaced by the built-in set on a mono display) and the screen's
// own state. Every part of the cataloguer that draws is handed one.
struct Console {
    Console(const dos::Services& platformServices, const VoltaryConfig& configuration)
        : services(platformServices), config(configuration) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    dos::Services services;
    VoltaryConfig config;
    ScreenState screen;
};

}  // namespace voltary
