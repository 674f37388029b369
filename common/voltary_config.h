#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/config_file.h"

namespace voltary {

// The configuration record of the cataloguer, as voltary.conf sets it. Both the
// cataloguer and the lister read it (the lister only `catalogDirectory`).
struct VoltaryConfig {
    std::uint8_t colourBorder = 0;
    std::uint8_t colourBackground = 0;
    std::uint8_t colourStatusLabel = 4;
    std::uint8_t colourStatusValue = 14;
    std::uint8_t colourFrame = 1;
    std::uint8_t colourTitleFg = 0;
    std::uint8_t colourTitleBg = 6;
    std::uint8_t colourKeyFg = 0;
    std::uint8_t colourKeyBg = 2;
    std::uint8_t colourItem = 11;
    std::uint8_t colourHelp = 6;
    std::uint8_t colourHelpKey = 14;
    std::uint8_t colourVersionFg = 0;
    std::uint8_t colourVersionBg = 4;
    std::uint8_t colourPrompt = 2;
    std::uint8_t colourMessage = 14;
    std::uint8_t colourHeadingFg = 0;
    std::uint8_t colourHeadingBg = 3;
    std::uint8_t colourList = 10;
    std::uint8_t colourListHelpFg = 0;
    std::uint8_t colourListHelpBg = 3;
    std::uint8_t colourSpare1 = 6;  // carried in the record; no screen uses them
    std::uint8_t colourSpare2 = 14;
    std::uint8_t colourAnyKey = 11;
    std::uint8_t colourThumb = 15;
    std::uint8_t colourFieldFg = 0;
    std::uint8_t colourFieldBg = 7;
    std::int32_t maxFiles = 16384;
    std::int32_t maxDisks = 1000;
    std::uint8_t screenOutput = 0;
    std::uint8_t colourDisplay = 0;
    std::int16_t cacheBlocks = 0;
    std::uint8_t linesPerPage = 58;
    std::string printerSetup;  // at most 20 characters
    std::string printerReset;  // at most 20 characters
    std::uint8_t defaultDrive = 0;
    std::uint8_t defaultExtraction = 1;
    std::string catalogDirectory;  // at most 30 characters
};

// Reads `directory`/voltary.conf over the defaults; a missing file means the defaults.
// Texts may carry printer control codes as \e (Escape), \xNN and \\.
bool LoadVoltaryConfig(const std::string& directory, VoltaryConfig& config,
                       dos::ConfigError& error);

// Every key voltary.conf knows, so that the documentation can be checked against it.
std::vector<std::string> VoltaryConfigKeys();

}  // namespace voltary
