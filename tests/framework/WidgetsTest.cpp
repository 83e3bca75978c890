// The small widgets and effects: mask sprites, the spinner, the turning icon,
// the flicked text block, the sparkles and the UI particles, on the
// simulated clock.
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/AnimatedSparkle.h"
#include "framework/AnimatedSparkleControl.h"
#include "framework/CustomParticleSystem.h"
#include "framework/MaskUtil.h"
#include "framework/RotateIcon.h"
#include "framework/ScrollText.h"
#include "framework/Spinner.h"
#include "multiplayer/ArenaControl.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using engine::GameObject;

// The mask as rows of '#' (opaque white) and '.' (transparent), top row first.
std::vector<std::string> Rows(const engine::Sprite& mask) {
    const engine::Texture2D& texture = *mask.texture();
    std::vector<std::string> rows;
    // Texture row 0 is the bottom one, so counting down puts the top row first in the result.
    for (int y = texture.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < texture.width(); ++x) {
            const engine::Color32 pixel = texture.GetPixel32(x, y);
            // The masks have hard edges: a half-transparent pixel fails here, even under bilinear
            // filtering, instead of passing unnoticed as '.'.
            EXPECT_TRUE((pixel == engine::Color32{255, 255, 255, 255}) || pixel.a == 0);
            row += pixel.a == 255 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Returns the message of the std::out_of_range that make throws, or an empty string if nothing is
// thrown, which then fails the comparison with the expected text. Exceptions of other types pass
// through and fail the test.
std::string ErrorOf(const std::function<void()>& make) {
    try {
        make();
    } catch (const std::out_of_range& error) {
        return error.what();
    }
    return "";
}

TEST(MaskUtil, HalfAndFullCirclesAndTheirRefusals) {
    const auto half = MaskUtil::CreateHalfCircleMask(2, engine::FilterMode::Point);
    EXPECT_EQ(Rows(*half), (std::vector<std::string>{"##", ".#"}));
    // Pixels per unit equal the dimension, so the sprite is 2 / 2 = 1 unit wide.
    EXPECT_EQ(half->pixels_per_unit(), 2);
    EXPECT_EQ(half->texture()->filter_mode, engine::FilterMode::Point);
    EXPECT_EQ(half->texture()->wrap_mode, engine::TextureWrapMode::Clamp);
    EXPECT_FALSE(half->texture()->is_readable());

    const auto full = MaskUtil::CreateFullCircleMask(5, engine::FilterMode::Bilinear, 1);
    EXPECT_EQ(Rows(*full), (std::vector<std::string>{"..#..", ".###.", "#####", ".###.", "..#.."}));
    // The scale shrinks the circle, not the texture: at 0.5 the grid is still 5 by 5, but the
    // shape spans 3 pixels instead of 5.
    EXPECT_EQ(Rows(*MaskUtil::CreateFullCircleMask(5, engine::FilterMode::Point, 0.5f)),
              (std::vector<std::string>{".....", "..#..", ".###.", "..#..", "....."}));

    EXPECT_EQ(ErrorOf([] { MaskUtil::CreateHalfCircleMask(1, engine::FilterMode::Point); }),
              "Dimension must be at least 2. (Parameter 'dimension')");
    // Zero is excluded while 1 is allowed, as the full circle above shows; 1.01 lies just past the
    // upper limit.
    for (float scale : {0.0f, 1.01f, -1.0f}) {
        EXPECT_EQ(ErrorOf([scale] { MaskUtil::CreateFullCircleMask(8, engine::FilterMode::Point, scale); }),
                  "Scale must be greater than 0 and at most 1. (Parameter 'scale')")
            << scale;
    }
}

// Gives each widget test a canvas to hang its UI objects on. The base class is constructed before
// the members, so the test world is set up by the time the canvas initialiser runs.
class WidgetsTest : public engine::testing::WorldTest {
protected:
    GameObject& canvas = [] () -> GameObject& {
        GameObject& object = GameObject::CreateUI("Canvas");
        object.AddComponent<engine::Canvas>();
        return object;
    }();

    GameObject& Ui(const char* name, GameObject* parent = nullptr) {
        return GameObject::CreateUI(name, parent ? parent : &canvas);
    }
    // The object's upward axis in the world.
    static glm::vec3 Up(const GameObject& object) { return object.transform().rotation() * glm::vec3(0, 1, 0); }
};

// The tolerance bounds the length of the difference vector, not each coordinate by itself.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_LT(glm::length(actual - expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(WidgetsTest, SpinnerTurnsClockwiseInWholeMillisecondsAndStandsStillAtZero) {
    // A sixteenth of a second is exact in binary, so two frames add up to exactly 125 ms while one
    // frame gives 62.5 ms, of which the spinner counts 62.
    world.clock().SetFrameStep(0.0625);
    GameObject& spinning = Ui("Spinner");
    Spinner& spinner = spinning.AddComponent<Spinner>();
    world.Step();  // started
    world.Step();
    // With a turn of 250 ms, 62 ms gives 89.3 degrees, about 0.013 away from the exact quarter
    // turn; hence the wider tolerance. The next frame reaches 125 ms, an exact half turn.
    ExpectNear(Up(spinning), {1, 0, 0}, 0.02f);  // a quarter turn after 62 whole ms: clockwise
    world.Step();
    ExpectNear(Up(spinning), {0, -1, 0});

    // A period of 0 stands for no spinning, and the object keeps the angle it had instead of going
    // back upright.
    spinner.spins_per_second = 0;
    EXPECT_EQ(spinner.PeriodMilliseconds(), 0);
    world.Step(3);
    ExpectNear(Up(spinning), {0, -1, 0});
    // 1000 / 5000 is 0.2 ms, which would truncate to the value that means standstill, so the
    // period is held at 1. The steps that follow only have to run with it.
    spinner.spins_per_second = 5000;  // a whole-millisecond period would be 0
    EXPECT_EQ(spinner.PeriodMilliseconds(), 1);
    world.Step(2);
}

TEST_F(WidgetsTest, RotateIconTurnsCounterClockwiseAndNeedsAUiObject) {
    GameObject& icon = Ui("Icon");
    icon.AddComponent<RotateIcon>().rate = 90;
    // The very first frame must turn the icon too: one missed frame would leave it 1.5 degrees
    // short, about 0.026 off and well outside the tolerance.
    world.Step(60);  // one second, a turn of 1.5 degrees each frame
    ExpectNear(Up(icon), {-1, 0, 0});

    // An object made with Create instead of CreateUI is reported through the log once the world
    // steps; nothing is thrown.
    GameObject::Create("Not UI").AddComponent<RotateIcon>();
    world.Step();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "must sit on a UI object"));
}

TEST_F(WidgetsTest, ScrollTextFollowsTheFingerCoastsAndStopsAtItsBounds) {
    GameObject& area = Ui("Area");
    area.rectTransform()->SetSizeDelta({1080, 2400});
    GameObject& block = Ui("Block", &area);
    ScrollText& scroll = area.AddComponent<ScrollText>();
    scroll.scroll_obj = block.rectTransform();
    world.Step();
    const auto y = [&] { return block.transform().localPosition().y; };

    engine::PointerEventData event;
    event.position = {500, 1000};
    // The drag starts at pointer height 1000, so the move to 1100 shifts the block by 100, one
    // unit for each unit of the finger.
    scroll.OnBeginDrag(event);
    event.position = {500, 1100};
    scroll.OnDrag(event);
    EXPECT_FLOAT_EQ(y(), 100);
    // Unbounded, this would put the block at 3000 - 1000 = 2000.
    event.position = {500, 3000};
    scroll.OnDrag(event);
    EXPECT_FLOAT_EQ(y(), scroll.maxY);  // held at the bound
    scroll.OnEndDrag(event);

    // A flick of 600 units a second loses a twelfth of its speed per frame at 60 frames a second.
    block.transform().SetLocalPosition({0, 100, 0});
    // Set by hand after the drag has ended, so that the figures below do not depend on any speed
    // the drag left behind.
    scroll.velocityY = 600;
    world.Step();
    // The frame moves the block at the old speed and slows it afterwards: 100 + 600 / 60 = 110,
    // then 600 x 11 / 12 = 550.
    EXPECT_NEAR(y(), 110, 1e-3);
    EXPECT_NEAR(scroll.velocityY, 550, 1e-3);
    world.StepSeconds(4);
    // Decay alone would still leave about 5e-7 after 240 more frames, so an exact zero requires
    // the speed to be cut off at some point.
    EXPECT_EQ(scroll.velocityY, 0);
    const float resting = y();
    world.Step(10);
    EXPECT_EQ(y(), resting);

    // A flick that reaches a bound stops dead there.
    scroll.velocityY = -5000;
    // Three frames cover about 83 + 76 + 70 = 230 units, enough to bring the block down from a
    // rest that is at most 220.
    world.Step(3);
    EXPECT_EQ(y(), scroll.minY);
    EXPECT_EQ(scroll.velocityY, 0);
}

// Adds the shared sprite frames and colours that the effects look up through the static Instance
// pointers. SetUp points these at components of the current world, so it has to run before a
// sparkle starts.
class EffectsTest : public WidgetsTest {
protected:
    void SetUp() override {
        world.clock().SetFrameStep(0.02);  // one fixed step per frame
        GameObject& hub = GameObject::Create("Hub");
        AnimatedSparkleControl& frames = hub.AddComponent<AnimatedSparkleControl>();
        // Every call to Frame makes a new sprite, which lets Shown tell frames apart by pointer
        // although their textures are all the same size.
        for (int i = 0; i < 8; ++i) frames.frames.push_back(Frame());
        frames.frames_special_ability = {Frame(), Frame()};
        ArenaControl& arena = hub.AddComponent<ArenaControl>();
        arena.search_sparkle_cols = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        AnimatedSparkleControl::Instance = &frames;
        ArenaControl::Instance = &arena;
    }
    static std::shared_ptr<const engine::Sprite> Frame() {
        return engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2));
    }
    // Which of the menu frames the image shows, -1 for none.
    int Shown(const engine::Image& image) {
        const auto& frames = AnimatedSparkleControl::Instance->frames;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i] == image.sprite) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(EffectsTest, SparklesStepEverySecondFixedStepAndCycleThePalette) {
    GameObject& object = Ui("Sparkle");
    engine::Image& image = object.AddComponent<engine::Image>();
    AnimatedSparkle& sparkle = object.AddComponent<AnimatedSparkle>();
    sparkle.img = &image;
    sparkle.override_frame = 4;
    // Despite the name, the colours come in palette order here: red, green, blue, then red again.
    sparkle.randomize_color = true;
    world.Step();  // started on frame 4 with the first colour; the first fixed step counts
    EXPECT_EQ(image.color, engine::Color(1, 0, 0, 1));
    std::vector<int> shown;
    for (int step = 0; step < 16; ++step) {
        world.Step();
        shown.push_back(Shown(image));
    }
    // The starting step already counted as one of the two that frame 4 lasts, so the first step of
    // the loop moves on to 5. A pass over 8 frames takes 16 steps.
    EXPECT_EQ(shown, (std::vector<int>{5, 5, 6, 6, 7, 7, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(image.color, engine::Color(0, 1, 0, 1));  // a new pass, the next colour
    // 16 + 32 = 48 steps make three passes, one for each of the three colours.
    world.Step(32);
    EXPECT_EQ(image.color, engine::Color(1, 0, 0, 1));  // back to the first after three passes
}

TEST_F(EffectsTest, ASparkleWithoutItsFrameShowsNothing) {
    AnimatedSparkleControl::Instance->frames.clear();
    GameObject& object = Ui("Empty Sparkle");
    engine::Image& image = object.AddComponent<engine::Image>();
    // Starts with a sprite in place, so that the null expected below proves that the sparkle
    // cleared it.
    image.sprite = Frame();
    object.AddComponent<AnimatedSparkle>().img = &image;
    world.Step(6);
    EXPECT_EQ(image.sprite, nullptr);
    const auto entries = world.log().Entries();
    // Six frames pass, yet the missing frame is logged a single time, not once per step.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& e) { return e.message.find("has no frame") != std::string::npos; }),
              1);
}

// Provides an emitter and a particle template. The emitter is switched off in SetUp before any
// frame runs, so a test can set its fields first and start it with SetActive(true).
class ParticlesTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // Replaces the 0.02 s step set by the base SetUp, so it must come after that call.
        world.clock().SetFrameStep(1.0 / 60);
        GameObject& holder = Ui("Templates");
        // Under an inactive parent the template itself stays dormant and serves only as the
        // pattern for emitted particles.
        holder.SetActive(false);
        GameObject& particle = Ui("Particle", &holder);
        particle.AddComponent<engine::Image>();
        Ui("overlay", &particle).AddComponent<engine::Image>();
        particle.AddComponent<CustomParticle>();
        emitter_object.SetActive(false);
        emitter.particle_template = &particle;
        // Over a life the colour runs from red to blue while alpha falls from 1 to 0, so alpha
        // equals 1 - age / life.
        emitter.color_gradient = engine::Gradient({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
    }
    GameObject& emitter_object = Ui("Stars");
    CustomParticleSystem& emitter = emitter_object.AddComponent<CustomParticleSystem>();
};

TEST_F(ParticlesTest, PrewarmFillsTheEmitterWithParticlesOfEveryAge) {
    emitter.prewarm = true;
    emitter.life_max = 1;
    emitter.emit_every = 0.3f;
    emitter_object.SetActive(true);
    ASSERT_EQ(emitter.emitted_particles.size(), 4u);  // 0.3, 0.6, 0.9 and 1.2 s old
    world.Step();
    EXPECT_EQ(emitter.emitted_particles.size(), 3u);  // the oldest is past any life of 1 s
    // Prewarming adds the youngest first, so with the 1.2 s particle gone the last index holds the
    // one that began at 0.9 s. One frame later it is 0.917 s old, with alpha near 0.083.
    const CustomParticle& oldest = *emitter.emitted_particles[2];
    EXPECT_NEAR(oldest.main_img->color->a, 0.1f, 0.03f);
    EXPECT_EQ(oldest.overlay_img->color, engine::Color(1, 1, 1, oldest.main_img->color->a));
    // Long enough for one birth at the 0.3 s interval, short enough that the middle particle, now
    // about 0.97 s old, survives.
    world.StepSeconds(0.35);
    EXPECT_EQ(emitter.emitted_particles.size(), 3u);  // one born, the oldest (1.25 s) gone

    emitter_object.SetActive(false);
    // The list empties at once on deactivation; the child objects are checked only after another
    // frame.
    EXPECT_TRUE(emitter.emitted_particles.empty());
    world.Step();
    EXPECT_EQ(emitter_object.childCount(), 0);
}

TEST_F(ParticlesTest, AParticleFliesStraightOutAndEndsItsLife) {
    // Equal limits take the chance out of the lifetime, and the long interval keeps the emitter
    // from adding particles of its own during the flight.
    emitter.life_min = emitter.life_max = 2;
    emitter.emit_every = 100;
    emitter.size_over_time = engine::AnimationCurve::Linear(0, 1, 1, 0.5f);
    emitter.start_size_min = emitter.start_size_max = 2;
    emitter_object.SetActive(true);
    emitter.EmitOne(0);
    // The Ref can still be asked whether its particle is alive after the particle has gone, which
    // is what ends the loop.
    engine::Ref<CustomParticle> particle = emitter.emitted_particles.back();
    float distance = 0;
    while (particle.alive()) {
        // Recorded before each step, so after the loop it holds the last position seen alive. That
        // may lag by a frame of 80 / 60 = 1.33 units, which the tolerance of 1.5 covers.
        distance = glm::length(particle->transform().localPosition());
        const glm::vec3 heading = particle->transform().rotation() * glm::vec3(0, 1, 0);
        // At the origin the particle has not moved yet, so its heading is compared only from the
        // first displacement on.
        if (distance > 0) {
            EXPECT_NEAR(glm::dot(heading, particle->direction), 1, 1e-4);  // it points along its flight
        }
        world.Step();
    }
    EXPECT_NEAR(distance, 160, 1.5);  // speed 1 x life 2 x 80
    EXPECT_TRUE(emitter.emitted_particles.empty());
}

TEST_F(ParticlesTest, AZeroIntervalIsRefused) {
    emitter.emit_every = 0;
    // Ages growing in steps of 0 s would never get past life_max, so the refusal has to cover
    // prewarming as well as the running emission.
    emitter.prewarm = true;
    emitter_object.SetActive(true);
    world.Step(3);
    EXPECT_TRUE(emitter.emitted_particles.empty());
    EXPECT_FALSE(emitter.emit.running());
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "needs emit_every above 0"));
}

}  // namespace
}  // namespace zorbel
