#include "menus/AchievementsControl.h"

namespace zorbel {

void AchievementsControl::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AchievementsControl);
