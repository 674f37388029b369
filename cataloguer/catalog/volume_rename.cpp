#include <array>
#include <span>

#include "cataloguer/catalog/catalog_steps.h"
#include "cataloguer/catalog/volume_labels.h"
#include "cataloguer/shell/colours.h"
#include "cataloguer/shell/input.h"
#include "cataloguer/shell/runtime_error.h"
#include "cataloguer/shell/summary_file.h"
#include "cataloguer/shell/yes_no.h"

namespace voltary {
namespace {

// Rewrites volumeId in place in every record of the old volume; no record moves. The
// records are read in blocks through the transfer buffer.
void RenameInCatalog(Cataloguer& c, const std::string& oldName, const std::string& newName) {
    constexpr auto kRecordBytes = static_cast<std::int32_t>(kCatalogRecordSize);
    dos::File file;
    CheckIo(c.sv.dos.Open(c.catalogPath, dos::OpenMode::kReadWrite, kRecordBytes, file));
    CatalogBuffersGet(c.catalog, false, kCatalogReserve);
    std::array<std::uint8_t, kCatalogRecordSize> bytes{};
    int changed = 0;
    for (std::int32_t n = 0; n < c.fileCount; ++n) {
        dos::Error error = dos::kOk;
        const std::uint8_t* held = CatalogRecordAt(c.catalog, file, n, c.fileCount, error);
        CheckIo(error);
        if (held == nullptr) break;
        CatalogRecord record = DecodeCatalogRecord(
            std::span<const std::uint8_t, kCatalogRecordSize>(held, kCatalogRecordSize));
        if (record.volumeId.view() != oldName) continue;
        record.volumeId.assign(newName);
        EncodeCatalogRecord(record, bytes);
        std::int32_t done = 0;
        CheckIo(file.Seek(n));
        CheckIo(file.Write(bytes.data(), 1, done));
        ++changed;
        if (c.settings.statusIndicators)
            WriteIn(c, 46, 12, c.config.colourMessage, RightAligned(changed, 5));
    }
    CatalogBuffersFree(c.catalog, false);
    CheckIo(file.Close());
}

}  // namespace

void VolumeRenameOffer(Cataloguer& c, const std::string& oldName, const std::string& newName) {
    if (oldName.empty() || FindVolume(c, oldName) < 0 || FindVolume(c, newName) >= 0) return;
    const int prompt = c.config.colourPrompt;
    ClearWorkWindow(c);
    WriteIn(c, 6, 8, prompt,
            "There is a volume already in the summary file labelled " + oldName + ".");
    WriteIn(c, 7, 10, prompt, "Do you wish me to change all files in the catalog that were under");
    WriteIn(c, 7, 14, prompt, "Answer <Y>es if this disk is already in the catalog, <N>o if not.");
    WriteIn(c, 23, 12, prompt, oldName + " to " + newName + "? ");
    Beep(c, 800, 250);
    if (!AskYesNo(c, prompt, c.config.colourMessage, false)) return;

    c.summaryTable[FindVolume(c, oldName) - 1].label.assign(newName);
    RewriteSummaryFile(c);

    ClearWorkWindow(c);
    WriteIn(c, 27, 10, c.config.colourMessage + 16, "CATALOG UPDATE IN PROGRESS");
    if (c.settings.statusIndicators) WriteIn(c, 29, 12, c.config.colourMessage, "Records Changed:");
    RenameInCatalog(c, oldName, newName);
}

}  // namespace voltary
