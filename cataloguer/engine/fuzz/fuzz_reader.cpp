/*
 * Checks one archive kind, chosen when the target is built, against arbitrary bytes. The member
 * table must keep the reader invariants, and the main comment must stay within 30 characters.
 */
#include "cataloguer/engine/archive_kinds.h"
#include "cataloguer/engine/fuzz/fuzz_archive.h"

// Built once per archive kind: FUZZ_EXTENSION ("ZIP", "LZH", ...) picks the reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace voltary;
    static MemberTable table;
    static const DaylightSavingTable summerTime;
    // Looked up once, on the first input. The extension literal is joined to the padded name at
    // compile time.
    static const ArchiveKind* kind = ArchiveKindOf("T       ." FUZZ_EXTENSION);
    if (kind == nullptr) std::abort();

    fuzz::FuzzDrive& drive = fuzz::FuzzDrive::Get();
    drive.Put("T." FUZZ_EXTENSION, data, size);
    LpText<30> mainComment;
    const int count = ReadArchive(*kind, drive.Dos(), "T       ." FUZZ_EXTENSION, "*.*", summerTime,
                                  nullptr, table, mainComment);
    // Uses the strict default check: these readers must leave the table empty on failure.
    fuzz::CheckTable(table, count);
    if (mainComment.length > 30) std::abort();
    return 0;
}
