#pragma once
// The arena: fighter pick, match search, battles against generated opponents.
// Start-up binds its Instance; the screens that own it fill it in.
#include "core/AnimalImageStatsPair.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"

#include <vector>

namespace zorbel {

class ArenaControl : public engine::Component {
    ENGINE_COMPONENT(ArenaControl, engine::Component)

public:
    static inline thread_local engine::Ref<ArenaControl> Instance;

    void Init();

    // The six creatures of the battle about to start, filled before it begins.
    AnimalImageStatsPair ally_0_data, ally_1_data, ally_2_data;
    AnimalImageStatsPair enemy_0_data, enemy_1_data, enemy_2_data;
    // From opening a friends match until a quick match against a generated opponent.
    bool playing_against_friends = false;
    // The palette sparkles with colour cycling step through; set in the scene.
    std::vector<engine::Color> search_sparkle_cols;

    static void Reflect(engine::TypeBuilder<ArenaControl>& type) {
        type.Field("search_sparkle_cols", &ArenaControl::search_sparkle_cols);
    }
};

}  // namespace zorbel
