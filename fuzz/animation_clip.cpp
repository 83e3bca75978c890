// Animation clips are JSON files of the pack, shipped but read by rules that
// must hold for any text. Any text must give a clip or an error; a clip holds
// only finite times, a finite length of 0 or more and its events in order,
// and each of its curves can be sampled anywhere.
#include "engine/animation/AnimationClip.h"
#include "fuzz/MaxLength.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The largest shipped clip is under 4 KiB; a clip of hundreds of keys.
ZORBEL_FUZZ_MAX_LENGTH(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto clip =
        engine::AnimationClip::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz Clip");
    if (!clip) return 0;
    if (!std::isfinite(clip->length) || clip->length < 0) __builtin_trap();
    for (size_t i = 0; i < clip->events.size(); ++i) {
        if (!std::isfinite(clip->events[i].time)) __builtin_trap();
        if (i > 0 && clip->events[i].time < clip->events[i - 1].time) __builtin_trap();
    }
    for (const engine::CurveBinding& binding : clip->curves) {
        if (binding.curve.length() == 0) __builtin_trap();
        for (const engine::Keyframe& key : binding.curve.keys()) {
            if (!std::isfinite(key.time)) __builtin_trap();
        }
        for (const float time : {-1.0f, 0.0f, clip->length * 0.5f, clip->length, clip->length + 1})
            (void)binding.curve.Evaluate(time);
    }
    return 0;
}
