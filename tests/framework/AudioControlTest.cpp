// Music and sound effects on the shipped scene: the song loop and its timing,
// the fades (also when music starts during one), the throw-away sound objects
// and the runs of sounds.
#include "framework/AudioControl.h"

#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zorbel {
namespace {

// Each test builds its own GameWorld and starts the shipped game in it, so a test begins with the
// menu song already under way.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use audio
        // and music() without checking them again.
        ASSERT_TRUE(game.StartUp());
        audio = AudioControl::Instance.get();
        ASSERT_NE(audio, nullptr);
        ASSERT_TRUE(audio->music_source);
        // The menu's opening sound dies away first: each test counts its own sound objects.
        game.world().StepSeconds(1);
    }

    double Now() { return game.world().clock().time(); }
    engine::AudioSource& music() { return *audio->music_source; }

    // The live throw-away sound objects and what they play.
    std::vector<engine::AudioSource*> SoundObjects() {
        // Sound objects are recognised by their AutoDestroyAudio component, and only among root
        // objects. The pointers are good only while those objects live, so a test that steps past
        // a sound's end has to call this again.
        std::vector<engine::AudioSource*> sources;
        for (engine::GameObject* root : game.world().scenes().AllRootObjects()) {
            if (root->GetComponent<AutoDestroyAudio>() == nullptr) continue;
            sources.push_back(root->GetComponent<engine::AudioSource>());
        }
        return sources;
    }

    // Game times at which the music source started sounding a clip, over `seconds`.
    std::vector<double> MusicStarts(double seconds) {
        // A start is the change from silent to playing between two steps. A clip already sounding
        // at the call is not counted, and the time is read after the step, so it can be one step
        // late.
        std::vector<double> starts;
        bool was_playing = music().isPlaying();
        const double until = Now() + seconds;
        while (Now() < until) {
            game.world().Step();
            if (music().isPlaying() && !was_playing) starts.push_back(Now());
            was_playing = music().isPlaying();
        }
        return starts;
    }

    testing::GameWorld game;
    AudioControl* audio = nullptr;
};

TEST_F(AudioTest, TheFirstMenuLineupOpensWithItsFixedSongOnce) {
    game.world().StepSeconds(0.2);
    ASSERT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip->name, "Zorbel 4");
    EXPECT_FLOAT_EQ(music().volume, AudioControl::menu_music_volume);
    // The stored 1 marks the fixed opening song as used up. The line-up made next is compared
    // without regard to order, since its order is random.
    EXPECT_EQ(game.prefs().GetInt("HasRegeneratedSongLineup", 0), 1);
    // Every later line-up is a plain shuffle of the whole list.
    audio->RegenerateSongLineup();
    EXPECT_THAT(audio->song_lineup, ::testing::UnorderedElementsAreArray(audio->music_file_names));

    audio->StartBattleMusic();
    game.world().StepSeconds(0.2);
    EXPECT_EQ(music().clip->name, "Battle 4");
    EXPECT_FLOAT_EQ(music().volume, AudioControl::battle_music_volume);
    // Battle music has a flag of its own, so the menu's fixed opener does not use up the battle
    // one.
    EXPECT_EQ(game.prefs().GetInt("HasRegeneratedBattleSongLineup", 0), 1);
}

TEST_F(AudioTest, AnEndedSongIsFollowedByTheNextAboutSixSecondsLater) {
    // Short shipped clips stand in for songs: "Assets/" + name + ".mp3".
    audio->music_file_names = {"SFX_loadable/clapping"};  // 2.5 s
    // The song from start-up has to be silent first, or the new start would not show as a change
    // from silent to playing.
    music().Stop();
    audio->StartMenuMusic();
    const double started = Now();
    // With a 2.5 s clip the second start is due about 8.5 s in, so 20 s leaves ample room for the
    // two starts needed.
    const auto starts = MusicStarts(20);
    ASSERT_GE(starts.size(), 2u);
    EXPECT_LT(starts[0] - started, 0.1);
    // The end is worked out from the clip's length. A start at 0.02 s gives an end at 2.52 s and
    // allows the next start between 8.02 s and 9.52 s.
    const double ended = starts[0] + 2.5;
    EXPECT_GT(starts[1] - ended, 5.5);
    EXPECT_LT(starts[1] - ended, 7.0);
}

TEST_F(AudioTest, MutedMusicKeepsTheLoopAndTheSong) {
    game.world().StepSeconds(0.2);
    // A muted source still counts as playing. Taking mute for the end of the song would stop the
    // loop or change the clip, which the checks below would show.
    music().mute = true;
    game.world().StepSeconds(3);
    EXPECT_TRUE(audio->play_next_song.running());
    music().mute = false;
    EXPECT_EQ(music().clip->name, "Zorbel 4");
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(AudioTest, AFadeLowersTheVolumeInTwentyOneStepsThenStopsTheMusic) {
    game.world().StepSeconds(0.2);
    audio->FadeMusic(false);
    std::vector<float> volumes{music().volume};
    const double started = Now();
    while (Now() - started < 2) {
        game.world().Step();
        // Only changes are recorded, so frames between two fade steps add nothing. The count holds
        // as long as no two fade steps fall into one frame.
        if (music().volume != volumes.back()) volumes.push_back(music().volume);
    }
    ASSERT_EQ(volumes.size(), 21u);  // 0.66 then 20 lower settings down to 0
    EXPECT_FLOAT_EQ(volumes.front(), 0.66f);
    // Equal steps of 0.66 / 20 = 0.033 leave 0.66 - 10 * 0.033 = 0.33 after the tenth.
    EXPECT_NEAR(volumes[10], 0.33f, 1e-5);
    EXPECT_FLOAT_EQ(volumes.back(), 0);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(audio->play_next_song.running());
    // Ten seconds is longer than the six-second gap between songs, so a loop that had survived the
    // fade would have started another song by now.
    game.world().StepSeconds(10);
    EXPECT_FALSE(music().isPlaying());  // silent until music is started again
}

TEST_F(AudioTest, AFadeToMenuMusicRestartsItHalfASecondAfterTheLastStep) {
    audio->StartBattleMusic();
    game.world().StepSeconds(0.2);
    audio->FadeMusic(true);
    // The steps take about 1.5 s and the wait another 0.5 s. This stops at 1.875 s, inside the
    // wait; the 0.4 s below reaches 2.275 s, after it.
    game.world().StepSeconds(1.5 + 0.075 + 0.3);
    EXPECT_FALSE(music().isPlaying());
    game.world().StepSeconds(0.4);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FALSE(audio->play_battle_music);
    EXPECT_FLOAT_EQ(music().volume, AudioControl::menu_music_volume);
}

TEST_F(AudioTest, MusicStartedDuringAFadeIsNotSilencedByIt) {
    // Both during the steps and during the wait before the menu music.
    for (double into_fade : {0.5, 1.8}) {
        audio->FadeMusic(true);
        game.world().StepSeconds(into_fade);
        audio->StartBattleMusic();
        EXPECT_FALSE(audio->fading());
        // Four seconds outlasts a whole fade with its wait, so a fade that was not cancelled would
        // have silenced the battle music or switched to the menu's.
        game.world().StepSeconds(4);
        EXPECT_TRUE(audio->play_battle_music) << into_fade;
        EXPECT_FLOAT_EQ(music().volume, AudioControl::battle_music_volume) << into_fade;
        EXPECT_TRUE(music().isPlaying()) << into_fade;
        EXPECT_TRUE(audio->play_next_song.running()) << into_fade;
    }
}

TEST_F(AudioTest, AnEmptySongListPlaysNothing) {
    // The fade ends both the current song and the loop, so anything heard later could only come
    // from StartMenuMusic with the empty list.
    audio->FadeMusic(false);
    game.world().StepSeconds(2);
    audio->music_file_names.clear();
    audio->StartMenuMusic();
    game.world().StepSeconds(1);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(audio->play_next_song.running());
}

TEST_F(AudioTest, AThrowAwaySoundRemovesItselfOnceItHasSounded) {
    // Delay and clip end at 0.5 s and 0.75 s. The checks at 0.3, 0.6 and 0.9 s therefore find the
    // object waiting, sounding and gone.
    audio->PlaySFX("pop", 1, 0.4f, 0.5f);  // 0.25 s long, after 0.5 s
    ASSERT_EQ(SoundObjects().size(), 1u);
    game.world().StepSeconds(0.3);
    ASSERT_EQ(SoundObjects().size(), 1u);
    // This pointer is last used at 0.6 s, while the object still lives; the final check asks
    // SoundObjects() again instead.
    engine::AudioSource* source = SoundObjects()[0];
    EXPECT_FALSE(source->isPlaying());  // still waiting for its delay
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    game.world().StepSeconds(0.3);
    EXPECT_TRUE(source->isPlaying());
    game.world().StepSeconds(0.3);
    EXPECT_TRUE(SoundObjects().empty());
}

TEST_F(AudioTest, AThrowAwaySoundWhoseClipIsMissingGoesAway) {
    audio->PlaySFX("no such sound", 1, 1, 0);
    // The object exists as soon as PlaySFX returns, even for an unknown name, and goes away only
    // in the steps that follow.
    EXPECT_EQ(SoundObjects().size(), 1u);
    game.world().StepSeconds(0.1);
    EXPECT_TRUE(SoundObjects().empty());
}

TEST_F(AudioTest, SoundEffectsSwitchedOffCreateNothing) {
    // Set after start-up, so the switch has to work without a restart, for single sounds and for
    // runs alike.
    game.prefs().SetInt("sfx_disabled", 1);
    audio->PlaySfxPopup();
    audio->BreedButtonsPop(12);
    EXPECT_TRUE(SoundObjects().empty());
}

TEST_F(AudioTest, RunsOfPopsFadeOutAndSpreadOut) {
    audio->BreedButtonsPop(1);
    auto single = SoundObjects();
    game.world().StepSeconds(0.05);  // loaded and sounding at once
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FLOAT_EQ(single[0]->volume, 0.6f);
    EXPECT_TRUE(single[0]->isPlaying());
    // The single pop has to be gone before the boings are counted, or there would be seven objects
    // instead of six.
    game.world().StepSeconds(1);

    audio->BreedButtonsBoing();
    std::vector<engine::AudioSource*> boings = SoundObjects();
    ASSERT_EQ(boings.size(), 6u);
    game.world().Step();
    game.world().Step();
    for (size_t i = 0; i < boings.size(); ++i) {
        // The volumes fall by a sixth from 1 to about 0.17. The cast matters: dividing the size_t
        // index by 6 would give 0 each time.
        EXPECT_NEAR(boings[i]->volume, 1 - static_cast<float>(i) / 6, 1e-6) << i;
        EXPECT_GE(boings[i]->pitch, 1.0f);
        EXPECT_LE(boings[i]->pitch, 1.2f);
    }
    // Only the first sounds at once; each later one waits 0.03 to 0.08 s more.
    EXPECT_TRUE(boings[0]->isPlaying());
    // The sixth sound has five waits before it, 0.15 s at the least, which two steps do not reach.
    EXPECT_FALSE(boings[5]->isPlaying());
}

TEST_F(AudioTest, RevealSoundsComeInCyclesOfSevenWithoutRepeats) {
    std::vector<std::string> played;
    for (int i = 0; i < 9; ++i) {
        // Earlier reveal sounds may still be alive, so the new one is found by comparing the
        // objects before and after the call. The short step lets its clip load before the name is
        // read.
        const auto before = SoundObjects();
        audio->PlayRevealSfx();
        game.world().StepSeconds(0.05);
        for (engine::AudioSource* source : SoundObjects()) {
            if (std::find(before.begin(), before.end(), source) == before.end()) played.push_back(source->clip->name);
        }
    }
    ASSERT_EQ(played.size(), 9u);
    // Only the first seven must differ from one another; the eighth and ninth may repeat names
    // from the first cycle.
    EXPECT_EQ(std::set<std::string>(played.begin(), played.begin() + 7).size(), 7u);
    // The line-up holds what is still to be played: seven refilled for the second cycle, less two,
    // leaves five.
    EXPECT_EQ(audio->reveal_lineup.size(), 5u);  // the eighth and ninth began a new cycle
}

TEST_F(AudioTest, AutoDestroy2RemovesItsObjectAfterItsSeconds) {
    engine::GameObject& object = engine::GameObject::Create("battle sound");
    object.AddComponent<AutoDestroy2>().seconds = 5;
    // The handle can be asked whether the object is alive after its removal, when the plain
    // reference can no longer be used.
    engine::Ref<engine::GameObject> handle(&object);
    game.world().StepSeconds(4.9);
    EXPECT_TRUE(handle.alive());
    game.world().StepSeconds(0.2);
    EXPECT_FALSE(handle.alive());
}

}  // namespace
}  // namespace zorbel
