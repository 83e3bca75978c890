// Videos come from the content host and from a friend's device.
#include "content/Mp4Parser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto meta = zorbel::Mp4Parser::ReadMetadata({data, size});
    if (meta.ok() && meta->Duration.count() < 0) __builtin_trap();
    return 0;
}
