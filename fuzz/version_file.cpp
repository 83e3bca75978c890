// The content version file comes from the content host: its text is an en-US
// whole number or a failed check. A number that reads must read the same once
// written back.
#include "engine/text/Numbers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto version = engine::ParseInt32(text)) {
        auto again = engine::ParseInt32(std::to_string(*version));
        if (!again || *again != *version) __builtin_trap();
    }
    (void)engine::ParseFloat(text);
    (void)engine::ParseDouble(text);
    return 0;
}
