#include "multiplayer/ArenaControl.h"

#include "framework/WindowControl.h"

#include <algorithm>

namespace zorbel {

void ArenaControl::Reflect(engine::TypeBuilder<ArenaControl>& type) {
    type.Field("search_sparkle_cols", &ArenaControl::search_sparkle_cols)
        .Field("opponent_leave_quick", &ArenaControl::opponent_leave_quick)
        .Field("kill_everyone_instantly", &ArenaControl::kill_everyone_instantly)
        .Field("kill_enemies_instantly", &ArenaControl::kill_enemies_instantly);
}

void ArenaControl::Init() { added_fighters = {-1, -1, -1}; }

int32_t ArenaControl::NumAddedCompanions() const {
    return static_cast<int32_t>(std::count_if(added_fighters.begin(), added_fighters.end(), [](int32_t id) { return id != -1; }));
}

ArenaControl::rank ArenaControl::GetRankFromLevel(int32_t level) const {
    for (const rank& entry : ranks) {
        if (entry.min_level <= level && level <= entry.max_level) return entry;
    }
    return rank{.name = "ERROR"};
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ArenaControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::ArenaControl);
