// Scenes and templates are JSON trees of objects whose component fields are set
// through reflection by name. Shipped with the game, but read by the same code
// that takes every field kind: any text must parse or fail with a reason, and a
// template that parses must build or fail, never crash, and leave no object
// behind once destroyed.
#include "engine/assets/ObjectDescription.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzWorld.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::World& world = zorbel::fuzz::FuzzWorld();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::ParseSceneDescription(text);
    auto description = engine::ParseObjectDescription(text);
    if (!description) return 0;
    auto built = engine::BuildTemplate(*description);
    if (built) engine::Destroy(**built);
    world.Step(1);  // destroyed objects are freed at the end of a frame
    return 0;
}
