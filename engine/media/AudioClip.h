#pragma once
// A sound as the headless engine knows it: a name and a length. The pack
// stores one as a small JSON text, {"name": "Whoosh 13", "length": 0.8}, under
// the key a real sound file would have ("Assets/SFX_loadable/Whoosh 13.mp3").
#include "engine/core/Result.h"

#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds

    static Result<AudioClip> FromJson(std::string_view text);
};

}  // namespace engine
