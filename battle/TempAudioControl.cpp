/*
 * Plays battle sounds and keeps the stopwatch that tells whether enough time has passed since the
 * last reset for another one.
 */
#include "battle/TempAudioControl.h"

#include "battle/BattleSfx.h"

namespace zorbel {

void TempAudioControl::Start() { sfx_timer.Start(); }

void TempAudioControl::PlaySfx(const std::string& clip_name, float pitch) { PlayBattleSfx(clip_name, pitch); }

// Exactly 10 ms still counts as the same moment. Asking does not restart the timer; the caller
// does that with ResetSfxTimer.
bool TempAudioControl::NoOtherEffectsPlayedThisMoment() const { return sfx_timer.ElapsedMilliseconds() > kThrottleMs; }

void TempAudioControl::ResetSfxTimer() { sfx_timer.Restart(); }

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::TempAudioControl);
