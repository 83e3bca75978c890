#pragma once
// The battle's effect sounds, beside the battle controller on "Battle -
// CONTROLLER", and the 10 ms throttle through which several effects resolved
// in the same moment make one sound.
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

#include <string>

namespace zorbel {

class TempAudioControl : public engine::Component {
    ENGINE_COMPONENT(TempAudioControl, engine::Component)

public:
    static inline thread_local engine::Ref<TempAudioControl> Instance;
    static constexpr int64_t kThrottleMs = 10;

    engine::Stopwatch sfx_timer;

    // Exactly as BattleSharedView::PlaySfx.
    void PlaySfx(const std::string& clip_name, float pitch);
    // More than 10 whole milliseconds since the last reset (or the start).
    bool NoOtherEffectsPlayedThisMoment() const;
    void ResetSfxTimer();

protected:
    void Start() override;
};

}  // namespace zorbel
