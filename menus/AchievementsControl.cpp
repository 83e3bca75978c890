#include "menus/AchievementsControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"

namespace zorbel {

void AchievementsControl::Init() {}

void AchievementsControl::CheckAchievements() {
    engine::KeyValueStore& prefs = engine::World::Current().prefs();
    prefs.SetInt("total_breeds", prefs.GetInt("total_breeds", 0) + 1);
    // The count decides the guaranteed golden: it must outlive a crash.
    if (engine::Status saved = prefs.Save(); !saved) engine::Debug::LogError("ERROR: cannot save the settings: " + saved.error().message);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AchievementsControl);
