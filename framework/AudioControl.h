#pragma once
// Music and sound effects. Music is a loop of songs drawn from a shuffled
// line-up (menu or battle) that is refilled when it runs out; the loop polls
// the music source to notice that a song ended. A fade lowers the music to
// silence and may bring the menu music back. Sound effects each play on a
// throw-away copy of `auto_destroying_audio`, which removes itself once its
// clip has sounded.
#include "engine/media/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorbel {

class AudioControl : public engine::Component {
    ENGINE_COMPONENT(AudioControl, engine::Component)

public:
    static inline thread_local engine::Ref<AudioControl> Instance;

    static constexpr float menu_music_volume = 0.66f;
    static constexpr float battle_music_volume = 1.0f;
    static constexpr const char* first_menu_song = "Music/Zorbel 4";
    static constexpr const char* first_battle_song = "BattleMode/Music/Battle 4";

    // Set in the scene: song asset names, the throw-away sound object and the merge sound's source.
    std::vector<std::string> music_file_names;
    std::vector<std::string> battle_music_file_names;
    engine::Ref<engine::GameObject> auto_destroying_audio;
    engine::Ref<engine::AudioSource> merge_source;

    engine::Ref<engine::AudioSource> music_source;
    engine::RoutineHandle play_next_song;
    bool play_battle_music = false;
    std::vector<std::string> song_lineup;
    std::vector<std::string> battle_song_lineup;
    std::vector<int32_t> reveal_lineup;

    void Init();
    void StartMenuMusic();
    void StartBattleMusic();
    void FadeMusic(bool start_menu_music);
    bool fading() const { return fade_.running(); }

    // `volume` -1 keeps the template's volume.
    void PlaySFX(const std::string& sfx_name, float pitch, float volume, float delay);
    void PlaySfxPopup();
    void PlaySfxClickAnimal();
    void PlaySfxShowAnimal(float delay);
    void BreedButtonsPop(int32_t n_pops);
    void BreedButtonsBoing();
    void PlayRevealSfx();

    void RegenerateSongLineup();
    void RegenerateBattleSongLineup();
    static std::vector<std::string> ShuffleList(std::vector<std::string> list);

    static void Reflect(engine::TypeBuilder<AudioControl>& type);

private:
    void BeginMusic(bool battle);
    // Plays the next song of the current line-up; false when there is none.
    bool PlayNextInLineup();
    engine::Routine TryPlayNextSong();
    engine::Routine Fade(bool start_menu_music);
    void PlayPops(int32_t n_pops, float pitch_min, float pitch_max, float volume_scale);

    engine::RoutineHandle fade_;
};

// On the throw-away sound object: destroys it once its source has started and
// stopped sounding.
class AutoDestroyAudio : public engine::Component {
    ENGINE_COMPONENT(AutoDestroyAudio, engine::Component)

protected:
    void Start() override;

private:
    engine::Routine DestroyWhenDone();
    engine::Ref<engine::AudioSource> source_;
};

// Destroys its object `seconds` after it starts; the adder sets `seconds`
// right after adding it, so the wait begins at the end of the first frame.
class AutoDestroy2 : public engine::Component {
    ENGINE_COMPONENT(AutoDestroy2, engine::Component)

public:
    float seconds = 0;

    static void Reflect(engine::TypeBuilder<AutoDestroy2>& type);

protected:
    void Start() override;

private:
    engine::Routine DestroyLater();
};

// The sounds screens play, each silent while no audio controller is bound
// (a screen can run before the audio's start-up, or in a test without it).
void PlaySfx(const std::string& sfx_name, float pitch = 1, float volume = 1, float delay = 0);
void PlayPopupSound();

}  // namespace zorbel
