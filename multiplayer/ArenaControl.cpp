#include "multiplayer/ArenaControl.h"

#include "framework/WindowControl.h"

namespace zorbel {

void ArenaControl::Reflect(engine::TypeBuilder<ArenaControl>& type) {
    type.Field("search_sparkle_cols", &ArenaControl::search_sparkle_cols)
        .Field("opponent_leave_quick", &ArenaControl::opponent_leave_quick)
        .Field("kill_everyone_instantly", &ArenaControl::kill_everyone_instantly)
        .Field("kill_enemies_instantly", &ArenaControl::kill_enemies_instantly);
}

void ArenaControl::Init() {}

ArenaControl::rank ArenaControl::GetRankFromLevel(int32_t level) const {
    for (const rank& entry : ranks) {
        if (entry.min_level <= level && level <= entry.max_level) return entry;
    }
    return rank{.name = "ERROR"};
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ArenaControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::ArenaControl);
