#pragma once

#include <string>

namespace voltary {

// reportLocation values.
inline constexpr int kToScreen = 1, kToLpt1 = 2, kToLpt2 = 3, kToDisk = 4, kAskMe = 5;

// The settings every operation reads: set at start-up from the configuration record and
// the options, changed afterwards only by the settings menu.
struct RunSettings {
    int catalogDrive = 0;  // 0 = A:
    bool statusIndicators = true;
    bool sameLabelWarning = true;
    int archiveExtraction = 1;  // 0 OFF, 1 ON, 2 QUERY
    int reportType = 0;         // 0 normal, 1 subdirectories, 2 comments
    int printerFormat = 0;      // 0 stats, 1 comments, 2 both
    bool pausesOn = true;
    bool aliasesOn = false;
    bool zipCommentUnextracted = true;
    bool autoComments = false;
    bool mainZipCommentCopy = true;
    int reportLocation = kToScreen;
    bool initialPause = false;
    std::string activeCatalog = "VOLTARY";
};

}  // namespace voltary
