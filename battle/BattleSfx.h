#pragma once
// One battle sound on a throw-away object, shared by BattleSharedView and
// TempAudioControl.
#include <string>
#include <string_view>

namespace zorbel {

// Whether a sound name may become an asset key: move texts name sounds, and a
// move text comes from the content host or a friend's device.
bool IsSafeSoundName(std::string_view clip_name);

// Creates "SFX" with an audio source and a 5 s AutoDestroy2, and plays
// "BattleMode/Sfx/<clip_name>" at `pitch` unless sounds are disabled
// ("sfx_disabled" 1). An unsafe name is logged and plays nothing.
void PlayBattleSfx(const std::string& clip_name, float pitch);

}  // namespace zorbel
