// libFuzzer target: an ISO 9660 image of any bytes, mounted and walked whole. The input
// starts at the volume descriptors (byte 8000h), so that short inputs reach them; the
// system area before them is zeros.
#include <vector>

#include "platform/drives/fuzz/fuzz_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> systemArea(0x8000, 0);
    auto& image = dos::fuzz::ImageFileForFuzzing::Get();
    image.Write(systemArea.data(), systemArea.size(), data, size);
    dos::fuzz::WalkImage(image.Path(), dos::MediumKind::kIsoImage);
    return 0;
}
