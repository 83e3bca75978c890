// The arena's background as the battle scene starts it: one clip played by
// both video players in turn, each clip's last second blended over the
// other's first, on the simulated clock.
#include "content/VideoDriverNew.h"
#include "engine/ui/Image.h"
#include "framework/WindowControl.h"
#include "tests/battle/BattleStage.h"

#include <gtest/gtest.h>

namespace zorbel::testing {
namespace {

class ArenaBackgroundTest : public BattleStageTest {
protected:
    float Blend() {
        engine::GameObject* gradient = Window("Battle - 3D Elements").Find("BackgroundCanvas/Gradient");
        return gradient->GetComponent<engine::Image>()->material->GetFloat("_Lerp");
    }
    // Steps until player `which` has reached `seconds` into its clip.
    void StepUntilTime(engine::VideoPlayer& player, double seconds) {
        ASSERT_TRUE(game.StepUntil([&] { return player.isPlaying() && player.time() >= seconds; }, 2000));
    }
};

TEST_F(ArenaBackgroundTest, ATenSecondClipCrossFadesBetweenThePlayersInItsLastSecond) {
    VideoDriverNew& videos = *VideoDriverNew::Instance;
    engine::VideoPlayer& first = *videos.player1;
    engine::VideoPlayer& second = *videos.player2;
    ASSERT_TRUE(videos.isArenaBgPlaying);
    // A device's first battle takes place in the first arena.
    ASSERT_EQ(videos.arenaBgClip, stage->arena_background_clips.at(0));
    ASSERT_DOUBLE_EQ(videos.arenaBgClip->length, 10);

    StepUntilTime(first, 8.9);
    EXPECT_FALSE(second.isPlaying());
    EXPECT_FLOAT_EQ(Blend(), 0);
    StepUntilTime(first, 9.0);
    game.world().Step();
    EXPECT_TRUE(second.isPlaying());
    EXPECT_LT(second.time(), 0.1);
    StepUntilTime(second, 0.5);
    EXPECT_NEAR(Blend(), 0.5, 0.1);  // the fade runs a few frames ahead of the new clip
    StepUntilTime(second, 1.05);
    EXPECT_FLOAT_EQ(Blend(), 1);
    EXPECT_FALSE(first.isPlaying());

    // And back: player 1 starts again when player 2 reaches 9 s.
    StepUntilTime(second, 9.0);
    game.world().Step();
    EXPECT_TRUE(first.isPlaying());
    StepUntilTime(first, 0.5);
    EXPECT_NEAR(Blend(), 0.5, 0.1);  // the fade runs a few frames ahead of the new clip
    StepUntilTime(first, 1.05);
    EXPECT_FLOAT_EQ(Blend(), 0);
    EXPECT_FALSE(second.isPlaying());

    const int clears = videos.rt_2->clear_count();
    videos.StopVideoArenaBg();
    EXPECT_FALSE(first.isPlaying());
    EXPECT_FALSE(second.isPlaying());
    EXPECT_GT(videos.rt_2->clear_count(), clears);
    EXPECT_EQ(videos.rt_1->last_clear_color(), engine::Color::white());
    EXPECT_EQ(videos.rt_2->last_clear_color(), engine::Color::white());
    EXPECT_FLOAT_EQ(Blend(), 0);
}

TEST_F(ArenaBackgroundTest, AClipShorterThanItsFadeOrAStoppedPlayerKeepsTheLoopToOneStepAFrame) {
    VideoDriverNew& videos = *VideoDriverNew::Instance;
    stage->arena_background_clips[0] = std::make_shared<engine::VideoClip>(engine::VideoClip{"short", 0.4});
    stage->PlayArenaBackground(videos, 0);
    // Each hand-over takes its one-second fade of frames: ten seconds see about ten.
    int swaps = 0;
    bool first_was_playing = videos.player1->isPlaying();
    for (int frame = 0; frame < 600; ++frame) {
        game.world().Step();
        if (videos.player1->isPlaying() && !first_was_playing) ++swaps;
        first_was_playing = videos.player1->isPlaying();
    }
    EXPECT_GT(swaps, 2);
    EXPECT_LT(swaps, 8);
    videos.player1->Stop();
    videos.player2->Stop();
    game.world().StepSeconds(2);
    EXPECT_TRUE(videos.isArenaBgPlaying);
    videos.StopVideoArenaBg();
}

TEST_F(ArenaBackgroundTest, AnArenaTheStageHasNoClipForStopsTheBackgroundAndIsLogged) {
    VideoDriverNew& videos = *VideoDriverNew::Instance;
    ASSERT_TRUE(videos.isArenaBgPlaying);
    for (const int32_t arena : {-1, static_cast<int32_t>(stage->arena_background_clips.size())}) {
        stage->PlayArenaBackground(videos, arena);
        EXPECT_FALSE(videos.isArenaBgPlaying) << arena;
        EXPECT_FALSE(videos.player1->isPlaying()) << arena;
        EXPECT_TRUE(GameWorld::ErrorLogged("no arena background clip " + std::to_string(arena))) << arena;
    }
    EXPECT_FLOAT_EQ(Blend(), 0);
}

}  // namespace
}  // namespace zorbel::testing
