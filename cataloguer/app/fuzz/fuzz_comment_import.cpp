// libFuzzer target: the comment import's settings file (VOLTARY.SET, any length) and its
// comment text file of any bytes, imported by voltary into a catalog (F1, choice 3, F10),
// after which the comment editor opens on the records that received a comment. The input
// is a choice byte (unused), the settings file, the catalog, and the rest is the text file
// (fuzzing::Parts); the text file is VOLTARY.LST, the name that the defaults and the seeds'
// settings give.
#include "cataloguer/app/fuzz/fuzz_cataloguer.h"
#include "cataloguer/comments/comment_operations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzing::Ext;
    fuzzing::FuzzDrive& drive = fuzzing::FuzzDrive::Get();
    drive.Clear();
    fuzzing::Parts parts(data, size);
    parts.Byte();
    drive.Put("VOLTARY.SET", parts.Next());
    drive.Put("VOLTARY.DTA", parts.Next());
    drive.Put("VOLTARY.SUM", "");
    drive.Put("VOLTARY.LST", parts.Rest());

    fuzzing::CataloguerRun run({Ext(dos::keys::kF1), dos::TextKeys("3")[0], Ext(dos::keys::kF10),
                                Ext(dos::keys::kPgDn), Ext(dos::keys::kDown), fuzzing::kEsc,
                                fuzzing::kEsc});
    voltary::InstallCommentOperations(run.cataloguer->operations);
    run.Run();
    return 0;
}
