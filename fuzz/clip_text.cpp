// The crowd prototype's move clips are text files, shipped but read by rules
// that must hold for any text. Split as the asset loader splits a text file
// and loaded as the prototype loads a move's clip, every curve kept has keys
// and lasts the whole clip, and sampling anywhere gives a number.
#include "framework/ResourceControl.h"
#include "fuzz/FuzzWorld.h"
#include "fuzz/MaxLength.h"
#include "prototype/CustomAnimationBindings.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The longest shipped clip is under 4 KiB; a clip of hundreds of keys per curve.
ZORBEL_FUZZ_MAX_LENGTH(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::World& world = zorbel::fuzz::FuzzWorld();  // skipped lines are logged there
    zorbel::CustomAnimationBindings clip;
    clip.Load(zorbel::ResourceControl::SplitTextFileLines(std::string_view(reinterpret_cast<const char*>(data), size)));
    for (const auto& [key, curve] : clip.curves) {
        if (curve.length() == 0) __builtin_trap();
        if (curve.keys().back().time < clip.maxDuration) __builtin_trap();
        const size_t slash = key.rfind('/');
        if (slash == std::string_view::npos) __builtin_trap();
        const std::string_view path = std::string_view(key).substr(0, slash);
        for (const float T : {-1.0f, 0.0f, clip.maxDuration * 0.5f, clip.maxDuration, clip.maxDuration + 1}) {
            glm::vec3 position(0), scale(1);
            glm::quat rotation(1, 0, 0, 0);
            float alpha = 1;
            (void)clip.SampleFloat(path, std::string_view(key).substr(slash + 1), T);
            (void)clip.SampleBool(path, std::string_view(key).substr(slash + 1), T);
            clip.SampleLocalPosition(path, T, position, 0.5f);
            clip.SampleLocalScale(path, T, scale, 0.5f);
            clip.SampleLocalRotation(path, T, rotation, 0.5f);
            clip.SampleCanvasGroupAlpha(path, T, alpha);
        }
    }
    // What one input logged is not kept into the next, which the leak check would scan.
    world.log().Clear();
    return 0;
}
