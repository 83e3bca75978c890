/*
 * Turns a clip name into a playing sound. The name is checked, the clip is loaded through
 * ResourceControl from below a fixed folder, and an object made for this one sound plays it.
 */
#include "battle/BattleSfx.h"

#include "battle/rules/RulesLog.h"
#include "engine/io/KeyValueStore.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "framework/AudioControl.h"
#include "framework/ResourceControl.h"

namespace zorbel {

namespace {
constexpr float kSoundObjectSeconds = 5;
}

bool IsSafeSoundName(std::string_view clip_name) {
    // A slash inside the name is allowed, because names such as "Body Hits/JuicyHit0" use
    // subfolders.
    return clip_name.find("..") == std::string_view::npos && !clip_name.starts_with('/') &&
           clip_name.find('\\') == std::string_view::npos && clip_name.find('\0') == std::string_view::npos;
}

void PlayBattleSfx(const std::string& clip_name, float pitch) {
    engine::GameObject& sound = engine::GameObject::Create("SFX");
    engine::AudioSource& source = sound.AddComponent<engine::AudioSource>();
    // Attached before the early returns, so the object is also removed when sounds are disabled or
    // the name is refused.
    sound.AddComponent<AutoDestroy2>().seconds = kSoundObjectSeconds;
    if (engine::PlayerPrefs::GetInt("sfx_disabled", 0) == 1) return;
    if (!IsSafeSoundName(clip_name)) {
        RulesLog("ERROR - refused the sound name '" + clip_name + "'");
        return;
    }
    ResourceControl* resources = ResourceControl::Instance.get();
    if (resources == nullptr) return;
    source.clip = resources->LoadAudioClipSynchronously("BattleMode/Sfx/" + clip_name);
    source.pitch = pitch;
    source.Play();
}

}  // namespace zorbel
