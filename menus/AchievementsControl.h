#pragma once
// The achievements: lists, progress and their token rewards.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class AchievementsControl : public engine::Component {
    ENGINE_COMPONENT(AchievementsControl, engine::Component)

public:
    static inline thread_local engine::Ref<AchievementsControl> Instance;

    void Init();
    // Counts the combination ("total_breeds", which the shiny draw reads); the
    // achievements it would unlock come with their screen.
    void CheckAchievements();
};

}  // namespace zorbel
