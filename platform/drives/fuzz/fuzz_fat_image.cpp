// libFuzzer target: a FAT disk image of any bytes, mounted and walked whole.
#include "platform/drives/fuzz/fuzz_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& image = dos::fuzz::ImageFileForFuzzing::Get();
    image.Write(nullptr, 0, data, size);
    dos::fuzz::WalkImage(image.Path(), dos::MediumKind::kFatImage);
    return 0;
}
