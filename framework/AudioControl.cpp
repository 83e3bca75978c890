/*
 * Plays music through one looping routine on music_source and each sound effect on its own
 * short-lived object. StartMenuMusic and StartBattleMusic both go through BeginMusic, which
 * replaces the running loop; TryPlayNextSong then takes songs off the front of the line-up that
 * play_battle_music selects and polls for silence. Fade lowers the volume, ends that loop and may
 * begin the menu's. The handles play_next_song and fade_ keep at most one routine of each kind
 * running, so a new start stops the old handle first. Init finds or adds music_source before it
 * starts the first loop.
 */
#include "framework/AudioControl.h"

#include "engine/core/Random.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "framework/LogError.h"
#include "framework/ResourceControl.h"
#include "framework/SavePrefs.h"
#include "framework/SettingsLabels.h"

#include <algorithm>
#include <utility>

namespace zorbel {
namespace {

namespace Prefs = engine::PlayerPrefs;

constexpr int kFadeSteps = 20;
constexpr float kFadeSeconds = 1.5f;
constexpr int kRevealSounds = 7;

// Read from the preferences at each call, so a changed setting takes effect with the next sound.
bool SfxDisabled() { return Prefs::GetInt("sfx_disabled", 0) == 1; }

// A fresh shuffle of `names`; the very first one of a line-up begins with its fixed song.
std::vector<std::string> MakeLineup(const std::vector<std::string>& names, const char* made_key,
                                    const char* first_song) {
    std::vector<std::string> lineup = AudioControl::ShuffleList(names);
    // The flag is stored in the preferences, so the fixed opening song is used once per save and
    // not once per run. It is set even when the song is not among the names.
    if (Prefs::GetInt(made_key, 0) == 0) {
        if (auto found = std::find(lineup.begin(), lineup.end(), first_song); found != lineup.end()) {
            // Moves the found song to the front and shifts the ones before it back by one: B, C,
            // A, D with A found becomes A, B, C, D.
            std::rotate(lineup.begin(), found, found + 1);
        }
        Prefs::SetInt(made_key, 1);
        SavePrefs("the settings");
    }
    return lineup;
}

}  // namespace

void AudioControl::Reflect(engine::TypeBuilder<AudioControl>& type) {
    type.Field("music_file_names", &AudioControl::music_file_names)
        .Field("battle_music_file_names", &AudioControl::battle_music_file_names)
        .Field("auto_destroying_audio", &AudioControl::auto_destroying_audio)
        .Field("merge_source", &AudioControl::merge_source)
        .Method("StartMenuMusic", &AudioControl::StartMenuMusic)
        .Method("StartBattleMusic", &AudioControl::StartBattleMusic)
        .Method("FadeMusic", &AudioControl::FadeMusic)
        .Method("PlaySfxPopup", &AudioControl::PlaySfxPopup)
        .Method("PlayRevealSfx", &AudioControl::PlayRevealSfx);
}

void AudioControl::Init() {
    music_source = gameObject().GetComponent<engine::AudioSource>();
    if (!music_source) music_source = &gameObject().AddComponent<engine::AudioSource>();
    // Muting leaves the song loop running, so the line-up still advances in silence.
    if (Prefs::GetInt("music_disabled", 0) == 1) music_source->mute = true;
    if (SfxDisabled() && merge_source) merge_source->mute = true;
    RedrawSettingsLabels(settings_labels_t::sound);
    StartMenuMusic();
}

// ------------------------------------------------------------ music

void AudioControl::StartMenuMusic() {
    // A fade still running would silence the music started after it.
    StopRoutine(fade_);
    BeginMusic(false);
}

void AudioControl::StartBattleMusic() {
    StopRoutine(fade_);
    BeginMusic(true);
}

void AudioControl::BeginMusic(bool battle) {
    StopRoutine(play_next_song);
    // A finished fade leaves the source at volume 0, so the level has to be set again at every
    // start.
    if (music_source) music_source->volume = battle ? battle_music_volume : menu_music_volume;
    // Set before the routine starts, because TryPlayNextSong reads it to choose the line-up.
    play_battle_music = battle;
    play_next_song = StartRoutine(TryPlayNextSong());
}

void AudioControl::RegenerateSongLineup() {
    song_lineup = MakeLineup(music_file_names, "HasRegeneratedSongLineup", first_menu_song);
}

void AudioControl::RegenerateBattleSongLineup() {
    battle_song_lineup = MakeLineup(battle_music_file_names, "HasRegeneratedBattleSongLineup", first_battle_song);
}

// Fisher-Yates shuffle on the caller's copy: each pass settles position n - 1 with a pick from the
// first n entries. It relies on Range leaving out its upper bound; lists of zero or one entry come
// back unchanged.
std::vector<std::string> AudioControl::ShuffleList(std::vector<std::string> list) {
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        const int k = engine::Random::Range(0, n);
        std::swap(list[static_cast<size_t>(n - 1)], list[static_cast<size_t>(k)]);
    }
    return list;
}

bool AudioControl::PlayNextInLineup() {
    // A reference to the member, so a refill by the Regenerate call below is visible through it.
    std::vector<std::string>& lineup = play_battle_music ? battle_song_lineup : song_lineup;
    if (lineup.empty()) play_battle_music ? RegenerateBattleSongLineup() : RegenerateSongLineup();
    // Still empty after a refill means that no names are set; returning false ends the song loop
    // instead of letting it retry for ever.
    if (lineup.empty()) {
        LogError(std::string("ERROR: no songs to play for the ") + (play_battle_music ? "battle" : "menu"));
        return false;
    }
    // Copied out because the erase below removes the front element.
    const std::string song = lineup.front();
    lineup.erase(lineup.begin());
    if (auto* resources = ResourceControl::Instance.get()) resources->PlayMusic(song, music_source);
    return true;
}

engine::Routine AudioControl::TryPlayNextSong() {
    // Every start of music begins a new shuffle.
    play_battle_music ? RegenerateBattleSongLineup() : RegenerateSongLineup();
    if (!PlayNextInLineup()) co_return;
    co_await engine::Wait(0.5f);
    const auto playing = [this] { return music_source && music_source->isPlaying(); };
    for (;;) {
        while (playing()) co_await engine::Wait(0.5f);
        // Three looks 2 s apart give a song that is still loading its grace.
        bool resumed = false;
        // A song found silent at 0 s is looked at again at 2 s and 4 s; if it is still silent, the
        // next one starts at about 6 s.
        for (int misses = 1; misses < 3 && !resumed; ++misses) {
            co_await engine::Wait(2);
            resumed = playing();
        }
        if (resumed) continue;
        co_await engine::Wait(2);
        if (!PlayNextInLineup()) co_return;
        co_await engine::Wait(0.5f);
    }
}

void AudioControl::FadeMusic(bool start_menu_music) {
    StopRoutine(fade_);
    fade_ = StartRoutine(Fade(start_menu_music));
}

engine::Routine AudioControl::Fade(bool start_menu_music) {
    // Starting from the present volume lets a fade that replaces another carry on downwards
    // without a jump.
    const float start_volume = music_source ? music_source->volume : 0.0f;
    for (int i = 0; i <= kFadeSteps; ++i) {
        if (music_source) {
            // With 20 steps the factor goes 1, 0.95, 0.9 and so on to 0; the loop includes step 20
            // so that the last write is full silence.
            music_source->volume = (1 - std::min(static_cast<float>(i) / kFadeSteps, 1.0f)) * start_volume;
        }
        co_await engine::Wait(kFadeSeconds / kFadeSteps);
    }
    // The loop must end before the source stops, or it would take the silence for a finished song
    // and play the next one.
    StopRoutine(play_next_song);
    if (music_source) music_source->Stop();
    if (!start_menu_music) co_return;
    co_await engine::Wait(0.5f);
    // BeginMusic is called directly because StartMenuMusic would stop fade_, which is the routine
    // running here.
    BeginMusic(false);
}

// ------------------------------------------------------------ sound effects

void AudioControl::PlaySFX(const std::string& sfx_name, float pitch, float volume, float delay) {
    if (SfxDisabled()) return;
    if (!auto_destroying_audio) {
        LogError("ERROR: no sound object template for (" + sfx_name + ")");
        return;
    }
    engine::GameObject& copy = engine::Instantiate(*auto_destroying_audio);
    copy.SetActive(true);
    engine::Ref<engine::AudioSource> source = copy.GetComponent<engine::AudioSource>();
    if (!source) source = &copy.AddComponent<engine::AudioSource>();
    auto* resources = ResourceControl::Instance.get();
    if (!resources) {
        // The copy already exists at this point and would stay in the scene without a clip to end
        // it.
        engine::Destroy(copy);
        return;
    }
    // A clip that cannot load never starts, so the copy would wait for ever.
    engine::Ref<engine::GameObject> object(&copy);
    // PlaySound takes volume, delay and pitch in that order, unlike PlaySFX.
    resources->PlaySound(sfx_name, source, volume, delay, pitch, [object] { engine::Destroy(object); });
}

void AudioControl::PlaySfxPopup() { PlaySFX("popup", 0.8f, 0.5f, 0); }

void AudioControl::PlaySfxClickAnimal() { PlaySFX("breed_button_click", engine::Random::Range(0.7f, 1.3f), 0.333f, 0); }

void AudioControl::PlaySfxShowAnimal(float delay) {
    PlaySFX("breed_button_splat", engine::Random::Range(0.7f, 1.3f), 0.5f, delay);
}

void AudioControl::PlayPops(int32_t n_pops, float pitch_min, float pitch_max, float volume_scale) {
    float delay = 0;
    for (int32_t i = 0; i < n_pops; ++i) {
        const float volume = (1 - static_cast<float>(i) / static_cast<float>(n_pops)) * volume_scale;
        PlaySFX("pop", engine::Random::Range(pitch_min, pitch_max), volume, delay);
        delay += engine::Random::Range(0.03f, 0.08f);
    }
}

void AudioControl::BreedButtonsPop(int32_t n_pops) { PlayPops(n_pops, 0.7f, 1.0f, 0.6f); }

void AudioControl::BreedButtonsBoing() { PlayPops(6, 1.0f, 1.2f, 1.0f); }

// Draws without putting back, so reveal0 to reveal6 are each picked once before the list is
// refilled. The last of one round can still come first in the next.
void AudioControl::PlayRevealSfx() {
    if (reveal_lineup.empty()) {
        for (int32_t i = 0; i < kRevealSounds; ++i) reveal_lineup.push_back(i);
    }
    const int k = engine::Random::Range(0, static_cast<int>(reveal_lineup.size()));
    const int32_t number = reveal_lineup[static_cast<size_t>(k)];
    reveal_lineup.erase(reveal_lineup.begin() + k);
    PlaySFX("reveal" + std::to_string(number), engine::Random::Range(0.85f, 1.15f), 0.85f, 0);
}

// ------------------------------------------------------------ throw-away objects

void AutoDestroyAudio::Start() {
    source_ = gameObject().GetComponent<engine::AudioSource>();
    StartRoutine(DestroyWhenDone());
}

// Waits in two stages, since the clip may start late through loading or a delay; with the second
// loop alone, the object would be destroyed before it made a sound. A lost source ends both loops.
engine::Routine AutoDestroyAudio::DestroyWhenDone() {
    while (source_ && !source_->isPlaying()) co_await engine::EndOfFrame();
    while (source_ && source_->isPlaying()) co_await engine::EndOfFrame();
    engine::Destroy(gameObject());
}

void AutoDestroy2::Reflect(engine::TypeBuilder<AutoDestroy2>& type) { type.Field("seconds", &AutoDestroy2::seconds); }

void AutoDestroy2::Start() { StartRoutine(DestroyLater()); }

engine::Routine AutoDestroy2::DestroyLater() {
    co_await engine::EndOfFrame();
    co_await engine::Wait(seconds);
    engine::Destroy(gameObject());
}

void PlaySfx(const std::string& sfx_name, float pitch, float volume, float delay) {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX(sfx_name, pitch, volume, delay);
}

void PlayPopupSound() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AudioControl);
ENGINE_REGISTER_COMPONENT(zorbel::AutoDestroyAudio);
ENGINE_REGISTER_COMPONENT(zorbel::AutoDestroy2);
