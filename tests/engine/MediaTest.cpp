/*
 * Plays videos and sounds on a game clock that moves 0.1 s per frame, and checks in which frame
 * they start, loop, end or fail. A test adds a player to the fixture's object, asks it to play and
 * then steps the World, since playback advances with the frames and not with real time. Video
 * events are gathered by listeners, while sounds are sampled through isPlaying between steps.
 * Reading a clip's description from JSON is tested apart and needs no World.
 */
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"

#include "tests/engine/UiFixture.h"

#include <gmock/gmock.h>

#include <fstream>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class MediaTest : public UiFixture {
protected:
    // The fixed step makes a count of frames a span of game time, whatever the speed of the
    // machine: 32 steps are 3.2 s.
    void SetUp() override {
        world_.clock().SetFrameStep(0.1);
        object_ = &GameObject::Create("Player");
    }
    // Game time, rounded for comparison (frame times add up in binary).
    double Now() { return std::round(world_.clock().time() * 10) / 10; }

    GameObject* object_ = nullptr;
};

TEST_F(MediaTest, AVideoReportsTheEndOfItsClipAtEveryLoopPoint) {
    VideoPlayer& player = object_->AddComponent<VideoPlayer>();
    player.url = std::string(ZORBEL_SOURCE_DIR) + "/assets/Engine/Blue.mp4";  // 1.5 s
    player.isLooping = true;
    player.sendFrameReadyEvents = true;
    std::vector<std::string> events;
    player.prepareCompleted.AddListener([&](VideoPlayer&) { events.push_back("prepared " + std::to_string(Now())); });
    player.loopPointReached.AddListener([&](VideoPlayer&) { events.push_back("end " + std::to_string(Now())); });
    int frames = 0;
    player.frameReady.AddListener([&](VideoPlayer&, int64_t) { ++frames; });

    world_.Step();  // time 0.1
    player.Play();  // prepares first
    EXPECT_FALSE(player.isPrepared());
    world_.Step();  // 0.2: prepared, playing from 0
    EXPECT_TRUE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.length(), 1.5);
    // Play began at 0.2, so the 1.5 s clip ends at 1.7 and again at 3.2. At 3.4 the third pass is
    // 0.2 s in, which is the time checked below.
    world_.Step(32);  // to 3.4: 3.2 s played
    EXPECT_THAT(events, ElementsAre("prepared 0.200000", "end 1.700000", "end 3.200000"));
    EXPECT_NEAR(player.time(), 0.2, 1e-9);
    EXPECT_TRUE(player.isPlaying());
    // The frame that started playback counts too: 1 + 32 steps.
    EXPECT_EQ(frames, 33);  // one per frame at 10 frames a second

    // Played once, it ends once and stops.
    events.clear();
    // Looping is switched off in the middle of a pass. That pass still runs out, ending at 0.2 + 3
    // x 1.5 = 4.7.
    player.isLooping = false;
    world_.Step(20);
    EXPECT_THAT(events, ElementsAre("end 4.700000"));
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(MediaTest, AStoredClipPlaysLikeAFile) {
    ASSERT_TRUE(AssetStore::Install(world_, std::string(ZORBEL_SOURCE_DIR) + "/assets"));
    auto clip = AssetStore::Current()->LoadNow<VideoClip>("Assets/Engine/Blue.mp4");
    ASSERT_TRUE(clip) << clip.error().message;
    EXPECT_EQ((*clip)->name, "Blue");
    VideoPlayer& player = object_->AddComponent<VideoPlayer>();
    // The source chooses between clip and url; the tests that play a file leave it at its default.
    player.source = VideoSource::VideoClip;
    player.clip = *clip;
    int ends = 0;
    player.loopPointReached.AddListener([&](VideoPlayer&) { ++ends; });
    player.Play();
    world_.Step(18);  // prepared in the first frame, then 1.6 s
    EXPECT_DOUBLE_EQ(player.length(), 1.5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(MediaTest, AVideoThatCannotBeReadReportsAnError) {
    const auto damaged = folder_.path() / "damaged.mp4";
    std::ofstream(damaged) << "not an mp4 at all";
    for (const std::filesystem::path& file : {damaged, folder_.path() / "missing.mp4"}) {
        VideoPlayer& player = object_->AddComponent<VideoPlayer>();
        player.url = file.string();
        std::vector<std::string> errors;
        player.errorReceived.AddListener([&](VideoPlayer&, const std::string& error) { errors.push_back(error); });
        player.Play();
        world_.Step(3);
        // Three frames pass but one error arrives, so a failed preparation is not tried again in
        // the next frame.
        EXPECT_EQ(errors.size(), 1u) << file;
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(player.isPrepared());
    }
}

TEST(AudioClipFormat, ALengthIsZeroOrMoreSecondsThatAFloatHolds) {
    // Zero is a length, but a negative number or a number in quotes is not, and the name is
    // required. 1e39 fits a double yet exceeds the largest float, about 3.4e38.
    const std::pair<const char*, bool> cases[] = {
        {R"({"name": "Whoosh 13", "length": 0.8})", true},
        {R"({"name": "Silence", "length": 0})", true},
        {R"({"name": "Whoosh 13", "length": -0.1})", false},
        {R"({"name": "Whoosh 13", "length": 1e39})", false},  // would last for ever
        {R"({"name": "Whoosh 13", "length": "0.8"})", false},
        {R"({"length": 0.8})", false},
    };
    for (const auto& [text, valid] : cases) {
        const auto clip = AudioClip::FromJson(text);
        EXPECT_EQ(clip.ok(), valid) << text;
    }
}

TEST_F(MediaTest, ASoundPlaysForItsLengthOverItsPitch) {
    AudioSource& source = object_->AddComponent<AudioSource>();
    source.clip = std::make_shared<const AudioClip>(AudioClip{"Whoosh 13", 1.0f});
    struct Case {
        float pitch, delay;
        std::vector<bool> playing;  // at 0.1, 0.3, 0.5, ... 1.3 s after the call
    };
    // The 1 s clip ends at 1.0 at pitch 1, between the samples at 0.9 and 1.1; at pitch 4 it ends
    // at 0.25, and at pitch 0.5 it lasts 2 s, past the last sample. A delay of 0.4 moves the whole
    // span to 0.4 to 1.4.
    const Case cases[] = {
        {1, 0, {true, true, true, true, true, false, false}},
        {4, 0, {true, false, false, false, false, false, false}},
        {0.5f, 0, {true, true, true, true, true, true, true}},
        {1, 0.4f, {false, false, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        source.pitch = c.pitch;
        source.PlayDelayed(c.delay);
        std::vector<bool> seen;
        for (size_t i = 0; i < c.playing.size(); ++i) {
            world_.Step(i == 0 ? 1 : 2);
            seen.push_back(source.isPlaying());
        }
        EXPECT_EQ(seen, c.playing) << "pitch " << c.pitch << " delay " << c.delay;
        // Some cases are still sounding at the last sample, so the source is stopped before the
        // next case. It reports this at once, without a step.
        source.Stop();
        EXPECT_FALSE(source.isPlaying());
    }
}

}  // namespace
}  // namespace engine::testing
