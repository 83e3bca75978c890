#pragma once
// The daily login streak, on the hub's object in the game scene: start-up
// advances it once a session, pays its Unlock Tokens and shows their popup,
// and gives the welcome-back Refresh Tokens of the second session. The
// streak's calendar rules are plain functions (core/LoginStreak.h).
#include "engine/scene/Component.h"

namespace zorbel {

class LoginStreakControl : public engine::Component {
    ENGINE_COMPONENT(LoginStreakControl, engine::Component)

public:
    static inline thread_local engine::Ref<LoginStreakControl> Instance;

    void IncrementRewardsStreak();
    // Each start-up popup reports whether it took the start-up's one slot.
    bool TryShowRewardsStreakPopup();
    bool TryShowShuffleStreakPopup();
    void TryUnlockRewardsStreakToken();
};

}  // namespace zorbel
