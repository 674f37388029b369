/*
 * Feeds arbitrary bytes to the GIF resolution reader as T.GIF, with no message functions, and
 * aborts if the comment grows past 30 characters.
 */
#include "cataloguer/engine/automatic_comments.h"
#include "cataloguer/engine/fuzz/fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace voltary;
    fuzz::FuzzDrive& drive = fuzz::FuzzDrive::Get();
    drive.Put("T.GIF", data, size);
    LpText<30> comment;
    GifResolutionRead(drive.Dos(), "T       .GIF", true, MessageRow{}, comment);
    if (comment.length > 30) std::abort();
    return 0;
}
