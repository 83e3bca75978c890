// PNG pictures come from downloads, saved records and peers.
#include "engine/graphics/Png.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = engine::DecodePng(std::span(data, size), 1024);
    if (image && image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4) __builtin_trap();
    return 0;
}
