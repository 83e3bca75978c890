/*
 * Plays small clips, written as JSON in each test, on a fixed tree of objects and checks what they
 * change, which methods they call and when they end. The clock moves 0.1 s a frame, so the samples
 * fall at known times and the expected values can be worked out by hand. Curves are checked on the
 * objects they move, and events through a component that logs each call with its time since the
 * clip's first sample. A test that reads those times has to set the origin after Play and before
 * the first step. The last two tests play nothing: one feeds malformed clips to the parser, the
 * other asks which parts of a clip don't fit the tree.
 */
#include "engine/animation/Animation.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/UiFixture.h"

#include <gmock/gmock.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Serves as the target of both a curve and the events, and notes each call with its time so that
// order and timing are checked together.
class ClipEvents : public Component {
    ENGINE_COMPONENT(ClipEvents, Component)
public:
    std::vector<std::string> calls;
    float width_percent = 0;
    double origin = 0;  // the game time of the clip's first sample
    void Mark(int32_t value) { calls.push_back("Mark(" + std::to_string(value) + ") at " + Now()); }
    void Tick() { calls.push_back("Tick at " + Now()); }
    static void Reflect(TypeBuilder<ClipEvents>& type) {
        // These strings are the names the clips use: "width_percent" as a curve's property, "Mark"
        // and "Tick" as event functions. Renaming one here means renaming it in the JSON below.
        type.Field("width_percent", &ClipEvents::width_percent).Method("Mark", &ClipEvents::Mark).Method("Tick", &ClipEvents::Tick);
    }

private:
    std::string Now() const {
        char text[16];
        // One decimal is enough for steps of 0.1 s and hides the rounding error that builds up as
        // they are added.
        std::snprintf(text, sizeof text, "%.1f", World::Current().clock().time() - origin);
        return text;
    }
};
ENGINE_REGISTER_COMPONENT(ClipEvents);

std::shared_ptr<const AnimationClip> Clip(const std::string& json) {
    auto clip = AnimationClip::FromJson(json, "clip");
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value. A clip that fails to parse is reported here and replaced by an empty one, so the
    // result is never null.
    EXPECT_TRUE(clip) << clip.error().message;
    return std::make_shared<const AnimationClip>(clip ? *clip : AnimationClip{});
}

class AnimationTest : public UiFixture {
protected:
    void SetUp() override {
        world_.clock().SetFrameStep(0.1);
        // Each child is there for a purpose: Arm for a path two levels deep, Glow, which starts
        // inactive, for a curve that switches it on, and Card for curves on UI components.
        Build(R"({"objects": [{"name": "Fighter", "components": [{"type": "Animation"}, {"type": "ClipEvents"}],
                  "children": [{"name": "Body", "children": [{"name": "Arm"}]},
                               {"name": "Glow", "active": false},
                               {"name": "Card", "rect": {}, "components": [{"type": "CanvasGroup"}, {"type": "Image"}]}]}]})");
        animation_ = Find("Fighter").GetComponent<Animation>();
        events_ = Find("Fighter").GetComponent<ClipEvents>();
    }
    // Plain pointers to components of Fighter, not to be used once a test has destroyed that
    // object.
    Animation* animation_ = nullptr;
    ClipEvents* events_ = nullptr;
};

TEST_F(AnimationTest, CurvesMoveChildrenAndEventsCallMethodsAtTheirTime) {
    // A key is a time, a value and two tangents in value per second. Tangents equal to the slope
    // make a straight line: 0 to 100 in one second with tangents of 100 passes 50 at 0.5 s. Paths
    // start from the object with the Animation, and the last curve has none, so it drives a
    // component on Fighter itself.
    animation_->AddClip(Clip(R"({"name": "Attack", "length": 1.0, "curves": [
        {"path": "Body/Arm", "type": "Transform", "property": "localPosition.x", "keys": [[0, 0, 100, 100], [1, 100, 100, 100]]},
        {"path": "Glow", "type": "GameObject", "property": "active", "keys": [[0, 0, 0, 0], [0.3, 1, 0, 0]]},
        {"path": "Card", "type": "CanvasGroup", "property": "alpha", "keys": [[0, 1, -1, -1], [1, 0, -1, -1]]},
        {"path": "Card", "type": "Image", "property": "color.g", "keys": [[0, 1, -1, -1], [1, 0, -1, -1]]},
        {"type": "ClipEvents", "property": "width_percent", "keys": [[0, 0, 2, 2], [1, 2, 2, 2]]}],
      "events": [{"time": 0.5, "function": "Mark", "argument": 7}, {"time": 1.0, "function": "Tick"}]})"));
    std::vector<std::string> ended;
    animation_->clipEnded.AddListener([&](const std::string& name) { ended.push_back(name); });
    animation_->AddClip(Clip(R"({"name": "Idle", "length": 5})"));
    ASSERT_TRUE(animation_->Play("Attack"));
    // The first sample comes with the next frame, one step of 0.1 s from now, so that frame counts
    // as time 0.
    events_->origin = world_.clock().time() + 0.1;
    // Idle waits for Attack to end. It has no curves or events, so the values Attack leaves behind
    // can still be checked while it plays.
    animation_->PlayQueued("Idle");

    // Played between frames: the first sample is at 0, the n-th at (n - 1) / 10 s.
    world_.Step(6);
    GameObject& arm = Find("Fighter/Body/Arm");
    // The sixth sample is at 0.5 s, half-way along each straight curve. Glow's last key, at 0.3 s,
    // is already past, so it holds its final value and the object is active.
    EXPECT_NEAR(arm.transform().localPosition().x, 50, 1e-3);
    EXPECT_TRUE(Find("Fighter/Glow").activeSelf());
    EXPECT_NEAR(Find("Fighter/Card").GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4);
    EXPECT_EQ(Find("Fighter/Card").GetComponent<Image>()->color, Color(1, 0.5f, 1, 1));
    EXPECT_NEAR(events_->width_percent, 1, 1e-4);
    EXPECT_THAT(events_->calls, ElementsAre("Mark(7) at 0.5"));

    // The eleventh sample falls on 1.0 s, the clip's full length. An event placed exactly at the
    // end still fires, and within the same steps the end is announced and Idle takes over.
    world_.Step(5);
    EXPECT_NEAR(arm.transform().localPosition().x, 100, 1e-3);
    EXPECT_THAT(events_->calls, ElementsAre("Mark(7) at 0.5", "Tick at 1.0"));
    EXPECT_THAT(ended, ElementsAre("Attack"));
    EXPECT_TRUE(animation_->IsPlaying("Idle"));

    animation_->Stop();
    world_.Step(3);
    EXPECT_THAT(ended, ElementsAre("Attack"));  // stopping by hand is no end of clip
    EXPECT_FALSE(animation_->isPlaying());
}

TEST_F(AnimationTest, ALoopingClipFiresItsEventsOnEveryLoop) {
    animation_->AddClip(Clip(R"({"name": "Bounce", "length": 1.0, "wrapMode": "Loop",
        "events": [{"time": 0, "function": "Tick"}, {"time": 0.5, "function": "Mark", "argument": 1}]})"));
    animation_->Play("Bounce");
    events_->origin = world_.clock().time() + 0.1;
    world_.Step(26);  // samples at 0, 0.1 ... 2.5
    EXPECT_THAT(events_->calls, ElementsAre("Tick at 0.0", "Mark(1) at 0.5", "Tick at 1.0", "Mark(1) at 1.5",
                                            "Tick at 2.0", "Mark(1) at 2.5"));
    // The time is the position within the loop, not the total played: 2.5 s less two whole loops
    // of 1 s.
    EXPECT_NEAR(animation_->time(), 0.5, 1e-6);
}

TEST_F(AnimationTest, OnlyPlayingClipsAreSampledAndAStoppedOneMayGoAtOnce) {
    animation_->AddClip(Clip(R"({"name": "Slide", "length": 1.0, "curves": [
        {"path": "Body/Arm", "type": "Transform", "property": "localPosition.x", "keys": [[0, 0, 100, 100], [1, 100, 100, 100]]}]})"));
    GameObject& arm = Find("Fighter/Body/Arm");
    auto x = [&] { return arm.transform().localPosition().x; };
    animation_->Play("Slide");
    world_.Step(3);  // samples at 0, 0.1 and 0.2
    EXPECT_NEAR(x(), 20, 1e-3);

    // Hiding the object ends the clip; showing it again plays nothing until asked.
    Find("Fighter").SetActive(false);
    world_.Step(2);
    Find("Fighter").SetActive(true);
    world_.Step(2);
    // Still the value of the third sample: the hidden object was neither moved on nor put back to
    // its starting pose.
    EXPECT_NEAR(x(), 20, 1e-3);
    EXPECT_FALSE(animation_->isPlaying());
    animation_->Play("Slide");
    world_.Step(2);
    // Playing again starts from the beginning, not from where the clip was cut off: two samples,
    // at 0 and 0.1 s, give 10.
    EXPECT_NEAR(x(), 10, 1e-3);

    // Stopped and destroyed in one frame: no sampling reaches it after its memory goes.
    animation_->Stop();
    Destroy(Find("Fighter"));
    // Nothing is asserted after these steps: the test is that they run without touching the
    // destroyed component. From here on arm, x and the fixture's pointers are off limits.
    world_.Step(2);
}

TEST(AnimationClipFormat, BadClipsAreErrors) {
    // Each entry breaks one rule: a curve needs a property and at least one key, a key needs a
    // value beside its time, and an event needs a time. Events must be a list, the wrap mode a
    // known one, the length not negative, and the clip itself an object. A key of two numbers is
    // valid, so the second entry fails for its missing property.
    const char* cases[] = {
        R"({"curves": [{"type": "Transform", "property": "localPosition.x", "keys": []}]})",
        R"({"curves": [{"type": "Transform", "keys": [[0, 1]]}]})",
        R"({"curves": [{"type": "Transform", "property": "x", "keys": [[0]]}]})",
        R"({"events": [{"function": "Tick"}]})",
        R"({"events": {"time": 0}})",
        R"({"wrapMode": "PingPong"})",
        R"({"length": -1})",
        R"({"length": 1e39})",  // beyond a float: it would never end
        R"({"events": [{"time": -1e39, "function": "Tick"}]})",
        "[1, 2]",
    };
    for (const char* json : cases) EXPECT_FALSE(AnimationClip::FromJson(json, "bad")) << json;
}

TEST_F(AnimationTest, ClipProblemsNameWhatWouldNotPlayAsAuthored) {
    animation_->AddClip(Clip(R"({"name": "Good", "length": 1, "curves": [
        {"path": "Card", "type": "CanvasGroup", "property": "alpha", "keys": [[0, 1]]},
        {"path": "Glow", "type": "GameObject", "property": "active", "keys": [[0, 1]]}],
      "events": [{"time": 0.5, "function": "Mark", "argument": 7}, {"time": 1, "function": "Tick"}]})"));
    animation_->AddClip(Clip(R"({"name": "Broken", "length": 1, "curves": [
        {"path": "Body/Leg", "type": "Transform", "property": "localPosition.x", "keys": [[0, 0]]},
        {"path": "Card", "type": "Image", "property": "shine", "keys": [[0, 0]]},
        {"path": "Body", "type": "CanvasGroup", "property": "alpha", "keys": [[0, 0]]}],
      "events": [{"time": 0.5, "function": "Mark", "argument": "seven"}, {"time": 1, "function": "Vanish"}]})"));
    // Glow is inactive at this point, yet a curve on it is no problem: what counts is that the
    // target exists.
    EXPECT_TRUE(animation_->ClipProblems("Good").empty());
    const auto problems = animation_->ClipProblems("Broken");
    // Both clips parse; the faults show only against this tree. One problem for each: no child
    // Leg, no "shine" on Image, no CanvasGroup on Body, a text where Mark takes a number, and no
    // method Vanish.
    EXPECT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
    // An unknown name gives a message of its own, so an empty list can't be mistaken for a clip
    // that was never added.
    EXPECT_THAT(animation_->ClipProblems("Missing"), ElementsAre("no clip \"Missing\""));
}

}  // namespace
}  // namespace engine::testing
