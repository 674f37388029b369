#include "cataloguer/store/catalog_recovery.h"

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "common/catalog_record.h"
#include "common/external_sort.h"
#include "platform/drives/whole_file.h"

namespace voltary {
namespace {

constexpr std::int32_t kRecordBytes = static_cast<std::int32_t>(kCatalogRecordSize);

// The size of a file in bytes; false when it cannot be opened, with the error.
bool FileBytes(dos::Dos& dos, const std::string& path, std::int32_t& bytes, dos::Error& error) {
    dos::File file;
    error = dos.Open(path, dos::OpenMode::kRead, 1, file);
    if (error != dos::kOk) return false;
    file.Size(bytes);
    file.Close();
    return true;
}

}  // namespace

std::string RecoverCatalogFiles(Console& console, const std::string& name) {
    dos::Dos& dos = console.services.dos;
    const std::string& directory = console.config.catalogDirectory;
    const std::string base = directory + name;
    // With the atomic replace, a work file left behind is always an unfinished one.
    dos.Delete(dos::WorkFileName(base + ".SUM"));
    dos.Delete(kSortWorkFile);
    if (!directory.empty()) dos.Delete(directory + kSortWorkFile);

    const std::string work = base + ".NEW", catalog = base + ".DTA";
    std::int32_t workBytes = 0, catalogBytes = 0;
    dos::Error error = dos::kOk;
    if (!FileBytes(dos, work, workBytes, error)) return "";
    const bool catalogThere = FileBytes(dos, catalog, catalogBytes, error);
    // A catalog that exists but cannot be opened is the start-up test's to report.
    if (!catalogThere && error != dos::kFileNotFound) return "";
    if (catalogBytes >= kRecordBytes) {
        dos.Delete(work);
        return "";
    }
    if (!catalogThere && workBytes % kRecordBytes == 0 &&
        dos.ReplaceFile(work, catalog) == dos::kOk) {
        return "Catalog Restored From " + name + ".NEW, Left By An Interrupted Update.";
    }
    return name + ".NEW Left In Place: It May Hold The Only Copy Of The Catalog.";
}

void ShowRecoveryNotice(Console& console, const std::string& notice) {
    if (notice.empty()) return;
    WorkWindow(console);
    ShowCentredNotice(console, notice, 3000);
}

}  // namespace voltary
