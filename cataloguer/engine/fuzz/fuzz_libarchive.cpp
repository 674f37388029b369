/*
 * Checks, for each extension served through libarchive, that arbitrary bytes leave a consistent
 * member table and no main comment.
 */
#include <array>

#include "cataloguer/engine/archive_kinds.h"
#include "cataloguer/engine/fuzz/fuzz_archive.h"

// One target for all the kinds read through libarchive: the first byte picks the kind, the
// rest is the archive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace voltary;
    static constexpr std::array<std::string_view, 12> kExtensions = {
        "TAR", "TGZ", "TAZ", "GZ", "BZ2", "TBZ", "XZ", "TXZ", "7Z", "RAR", "CAB", "TB2"};
    // The table is static and reused across inputs, and ReadArchiveFile empties it at the start of
    // every read.
    static MemberTable table;
    static const DaylightSavingTable summerTime;
    if (size == 0) return 0;
    // Example: a first byte of 20 gives index 20 % 12 = 8, which is "7Z", and the padded name "T
    // .7Z ".
    const std::string extension(kExtensions[data[0] % kExtensions.size()]);
    const std::string padded = "T       ." + extension + std::string(3 - extension.size(), ' ');
    const ArchiveKind* kind = ArchiveKindOf(padded);
    if (kind == nullptr) std::abort();

    fuzz::FuzzDrive& drive = fuzz::FuzzDrive::Get();
    drive.Put("T." + extension, data + 1, size - 1);
    LpText<30> mainComment;
    const int count =
        ReadArchive(*kind, drive.Dos(), padded, "*.*", summerTime, nullptr, table, mainComment);
    fuzz::CheckTable(table, count, false);
    // Only ZIP is meant to fill the main comment, so any text from these kinds aborts.
    if (mainComment.length != 0) std::abort();
    return 0;
}
