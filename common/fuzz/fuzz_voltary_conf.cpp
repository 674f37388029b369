// libFuzzer target: voltary.conf of any bytes, read as the cataloguer and the lister read it
// at start-up from a directory of their own (never the user's). A load either fails with an
// error that names the file, or gives a configuration record inside its ranges.
#include <cstdlib>
#include <string>

#include "common/voltary_config.h"
#include "platform/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzDrive& drive = fuzzing::FuzzDrive::Get();
    drive.Put("voltary.conf", data, size);
    voltary::VoltaryConfig config;
    dos::ConfigError error;
    if (!voltary::LoadVoltaryConfig(drive.Root(), config, error)) {
        if (error.file != "voltary.conf" || error.line < 0 || error.Text().empty()) std::abort();
        return 0;
    }
    const std::uint8_t colours[] = {
        config.colourBorder,      config.colourBackground, config.colourStatusLabel,
        config.colourStatusValue, config.colourFrame,      config.colourTitleFg,
        config.colourTitleBg,     config.colourKeyFg,      config.colourKeyBg,
        config.colourItem,        config.colourHelp,       config.colourHelpKey,
        config.colourVersionFg,   config.colourVersionBg,  config.colourPrompt,
        config.colourMessage,     config.colourHeadingFg,  config.colourHeadingBg,
        config.colourList,        config.colourListHelpFg, config.colourListHelpBg,
        config.colourSpare1,      config.colourSpare2,     config.colourAnyKey,
        config.colourThumb,       config.colourFieldFg,    config.colourFieldBg};
    for (const std::uint8_t colour : colours) {
        if (colour > 31) std::abort();
    }
    if (config.printerSetup.size() > 20 || config.printerReset.size() > 20 ||
        config.catalogDirectory.size() > 30 || config.defaultDrive > 25) {
        std::abort();
    }
    return 0;
}
