// A sound of the pack is a small JSON text of a name and a length, shipped
// but read by rules that must hold for any text. Any text must give a sound
// of a finite length of 0 or more seconds, or an error.
#include "engine/media/AudioClip.h"
#include "fuzz/MaxLength.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A sound's text is a few dozen bytes; a long name or a padded file is still one.
ZORBEL_FUZZ_MAX_LENGTH(16 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto clip = engine::AudioClip::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (clip && (!std::isfinite(clip->length) || clip->length < 0)) __builtin_trap();
    return 0;
}
