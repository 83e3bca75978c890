// The 3D stage, its camera and depth sort, the move clones played through
// the shipped attack clips, the particle bursts and the shared presentation
// services, on the simulated clock.
#include "battle/AnimatedFloat.h"
#include "battle/BattleSfx.h"
#include "battle/BillboardCreature.h"
#include "battle/CustomParticle2.h"
#include "battle/CustomParticleSystem2.h"
#include "battle/MoveAnimationClone.h"
#include "battle/rules/RulesLog.h"
#include "engine/io/KeyValueStore.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Camera.h"
#include "framework/ScreenResolutionUtils.h"
#include "multiplayer/ArenaControl.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Scene.h"
#include "tests/battle/BattleStage.h"

#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorbel::testing {
namespace {

using range = Battle3DController::angle_range;

TEST_F(BattleStageTest, StageLinksCardsAndFigures) {
    EXPECT_EQ(engine::PlayerPrefs::GetInt("first_volcano", 0), 1);  // the first battle's arena was 0
    for (int slot = 0; slot < 3; ++slot) {
        for (bool enemy : {false, true}) {
            auto* figure = Figure(enemy, slot).GetComponent<BillboardCreature>();
            // Checks the link in both directions: Figure goes from the card to its 3D figure, and
            // `original` must lead back to that same card.
            EXPECT_EQ(figure->original.get(), &Card(enemy, slot));
            EXPECT_TRUE(figure->shadow.alive());
            EXPECT_EQ(figure->img->material->shader, "Battle/Billboard");
        }
    }
    // One entry per figure at rest; copies made for a move are added on top of these six.
    EXPECT_EQ(stage->sortElements.size(), 6u);
    EXPECT_FLOAT_EQ(stage->curr_cam_angle_, 0.5f);
    int32_t seen[5] = {};
    // If the five arenas are equally likely, 200 draws miss a given one with a chance of 0.8^200,
    // about 4e-20, so this does not fail by bad luck.
    for (int i = 0; i < 200; ++i) ++seen[ArenaControl::GetRandomArenaBg()];
    for (int count : seen) EXPECT_GT(count, 0);
}

TEST_F(BattleStageTest, CameraOrbitsAndTabletsStandCloser) {
    const float before = stage->curr_cam_angle_;
    game.world().StepSeconds(1);  // 50 fixed steps
    // The camera starts at 0.5 and gains 0.0012 per fixed step, so it should stand at 0.56 after
    // this second.
    EXPECT_NEAR(stage->curr_cam_angle_, before + 50 * 0.0012f, 1e-4f);
    // Measured on the ground plane alone, so the camera's height does not enter into the radius.
    const auto distance = [&] {
        const glm::vec3 eye = engine::Camera::main()->transform().position();
        return std::hypot(eye.x, eye.z);
    };
    EXPECT_NEAR(distance(), 9, 1e-3f);
    engine::Screen::SetResolution(2048, 1536);  // a tablet held sideways
    Step(2);
    // The wide default screen keeps a radius of 9; on this 4:3 screen it shrinks to 5.85.
    EXPECT_NEAR(distance(), 9 * 0.65f, 1e-3f);
    // The size is set through a static call, not on this fixture, so the default is put back for
    // the tests that follow.
    engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST_F(BattleStageTest, ZoomSearchTurnsTheShorterWay) {
    // Start and goal must lie on one unbroken line, or the turn would run the long way round at
    // the seam between 0 and 2π. That is why `from` can be above 2π or below 0 while the camera's
    // own angle is neither.
    struct Case { float angle; range target; float from, to; };
    // The goals follow from steps of 0.05 taken until the angle falls inside the target range.
    // From 3.0, 38 steps up give 4.9. From 0.5, up would take 88 steps, while down from the
    // unwrapped 6.7832 takes 31 and ends at 5.2332. From 6.2, taken as -0.0832, 23 steps up end at
    // 1.0668.
    const Case cases[] = {
        {3.0f, {4.9f, 5.26f}, 3.0f, 4.9f},              // upwards after 38 steps
        {0.5f, {4.9f, 5.26f}, 0.5f + 6.2831855f, 5.233f},  // downwards through 0, unwrapped
        {6.2f, {1.04f, 1.32f}, 6.2f - 6.2831855f, 1.0668f},  // upwards past 2π
    };
    for (const Case& c : cases) {
        // The case before leaves its turn marked as playing; clearing the mark proves that the
        // call below starts a new one.
        stage->quick_rotate_animation.animation_playing = false;
        stage->curr_cam_angle_ = c.angle;
        stage->ZoomInOnObject(&Figure(true, 0), c.target, 0.63f);
        ASSERT_TRUE(stage->quick_rotate_animation.animation_playing) << c.angle;
        EXPECT_NEAR(stage->quick_rotate_animation.start_value, c.from, 1e-3f) << c.angle;
        EXPECT_NEAR(stage->quick_rotate_animation.goal_value, c.to, 1e-3f) << c.angle;
    }
    // No frame ran between the cases, so what plays out here is the last one, the turn to 1.0668.
    game.world().StepSeconds(1.25);
    EXPECT_FALSE(stage->quick_rotate_animation.animation_playing);
    EXPECT_NEAR(stage->curr_cam_angle_, 1.0668f, 2e-3f);
    EXPECT_FLOAT_EQ(stage->zoom_animated.curr_value, 0.63f);
    EXPECT_FLOAT_EQ(stage->rotate_speed_animated.curr_value, 0.2f);
    EXPECT_FLOAT_EQ(stage->obj_focus_amount_animated.curr_value, 1);

    // Inside the range: no turn. Too narrow to reach: straight to its start.
    stage->ZoomInOnObject(&Figure(true, 0), {1.0f, 1.2f}, 0.6f);
    // The camera was left near 1.067, which already lies between 1.0 and 1.2.
    EXPECT_FALSE(stage->quick_rotate_animation.animation_playing);
    // This range is 0.0005 wide, a hundredth of a search step, so the steps pass over it. The
    // camera is then set directly, without an animation, which is why the angle can be compared at
    // once.
    stage->ZoomInOnObject(&Figure(true, 0), {3.001f, 3.0015f}, 0.6f);
    EXPECT_FALSE(stage->quick_rotate_animation.animation_playing);
    EXPECT_FLOAT_EQ(stage->curr_cam_angle_, 3.001f);

    stage->ZoomBackOut();
    game.world().StepSeconds(0.5);
    // Half a second in, the way back is still under way: above the 0.6 it left, with 1 reached in
    // the next half.
    EXPECT_GT(stage->zoom_animated.curr_value, 0.6f);
    game.world().StepSeconds(0.5);
    EXPECT_FLOAT_EQ(stage->zoom_animated.curr_value, 1);
    EXPECT_FLOAT_EQ(stage->obj_focus_amount_animated.curr_value, 0);
    // The object stays assigned after the zoom has ended; it is the focus amount of 0 that takes
    // away its pull.
    EXPECT_EQ(stage->zoom_on_obj.get(), &Figure(true, 0));
}

TEST_F(BattleStageTest, AnimatedFloatEasesAndRestartsFromWhereItIs) {
    // The second argument is a duration in milliseconds: the midpoint is reached after half a
    // second.
    AnimatedFloat value(0, 1000);
    value.AnimateTo(10);
    game.world().StepSeconds(0.5);
    // The value does not follow the clock by itself; curr_value is brought up to date by Process.
    value.Process();
    EXPECT_NEAR(value.curr_value, 5, 0.1f);  // the smootherstep's midpoint
    value.AnimateTo(0);
    // A new goal in mid-flight starts from the value reached, about 5, and not from the old goal
    // of 10, so nothing on screen would jump.
    EXPECT_NEAR(value.start_value, 5, 0.1f);
    game.world().StepSeconds(1);
    value.Process();
    // Compared exactly: at the end the value has to be the goal itself, not something close to it.
    EXPECT_EQ(value.curr_value, 0);
    EXPECT_FALSE(value.animation_playing);
}

TEST_F(BattleStageTest, DepthSortDrawsNearerFiguresLater) {
    // Puts the camera on the +z side, so a larger z means nearer to it.
    engine::Camera::main()->transform().SetPosition({0, 0, 10});
    // An orbiting camera would change which figure is nearer while the test runs.
    stage->cam_rotate_speed = 0;
    stage->curr_cam_angle_ = 0;  // the camera sits on +z
    // Deliberately out of order. Once the fourth figure, at z = 0, is destroyed, the rest must
    // come out as -2, -1, 1, 2, 3.
    const float z[] = {1, -2, 3, 0, -1, 2};
    for (int i = 0; i < 6; ++i) stage->sortElements[i]->transform().SetLocalPosition({0, 0, z[i]});
    // The sort list must drop a figure that has died rather than go on comparing it, hence five
    // entries below.
    engine::Destroy(stage->sortElements[3]);
    Step(3);
    ASSERT_EQ(stage->sortElements.size(), 5u);
    for (size_t i = 1; i < stage->sortElements.size(); ++i) {
        EXPECT_LT(stage->sortElements[i - 1]->transform().position().z, stage->sortElements[i]->transform().position().z);
        // Later siblings are drawn on top, so the sibling index has to rise along with the
        // nearness.
        EXPECT_LT(stage->sortElements[i - 1]->GetSiblingIndex(), stage->sortElements[i]->GetSiblingIndex());
    }
}

TEST(MoveAnimationCloneTest, InverseLerpAlongTheLine) {
    const glm::vec3 a(-300, 0, 0), b(300, 0, 0);
    // The point is projected onto the line: from -300 to 0 is 300 of 600, so 0.5, and the 50 to
    // the side drops out.
    EXPECT_FLOAT_EQ(MoveAnimationClone::InverseLerp(a, b, {0, 50, 0}), 0.5f);  // sideways motion does not count
    // The result is not clamped. 420 lies 720 along a line of 600, which gives 1.2, so a figure
    // may overshoot its target.
    EXPECT_FLOAT_EQ(MoveAnimationClone::InverseLerp(a, b, {420, 0, 0}), 1.2f);
    EXPECT_FLOAT_EQ(MoveAnimationClone::InverseLerp(b, a, {300, 0, 0}), 0);
    // Start and end coincide, so the plain formula would divide zero by zero; the answer is 0
    // instead.
    EXPECT_EQ(MoveAnimationClone::InverseLerp(a, a, {7, 0, 0}), 0);  // no line: never NaN
}

// Builds one clone set the way the move set-up does: figure copies and four projectiles.
MoveAnimationClone MakeCloneSet(BattleStageTest& test, Battle3DController& stage, BattleController& battle,
                                Ally& attacker, Ally* defender) {
    // Each copy gets its own shadow, a place in the depth sort and an entry on its card before the
    // original is hidden, so the creature is seen once and DisplayTarget can answer with the copy.
    auto copy = [&](Ally& view) -> engine::GameObject& {
        engine::GameObject& clone = engine::Instantiate(*view.model_3d_og, view.model_3d_og->parent());
        stage.CreateShadow(clone);
        stage.sortElements.push_back(&clone);
        view.model_3d_clones.push_back(&clone);
        view.HideOriginal();
        return clone;
    };
    engine::GameObject& attacker_clone = copy(attacker);
    // A move without a target has no defender; the null is passed on to the clone set as it is.
    engine::GameObject* defender_clone = defender ? &copy(*defender) : nullptr;
    std::vector<engine::Ref<engine::GameObject>> projectiles;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& projectile = engine::Instantiate(*battle.projectile_3d_template->root(), stage.sortFolder.get());
        // Projectiles start hidden and appear when the clip switches on its own reference
        // projectile.
        projectile.SetActive(false);
        stage.sortElements.push_back(&projectile);
        projectiles.push_back(&projectile);
    }
    (void)test;
    return MoveAnimationClone(attacker_clone, defender_clone, projectiles, attacker.gameObject(),
                              defender ? &defender->gameObject() : nullptr);
}

// Stands in for the battle flow's ears on the attack window.
class ClipEvents : public engine::Component {
    ENGINE_COMPONENT(ClipEvents, engine::Component)
public:
    std::vector<std::string> heard;
    void ApplyEffect() { heard.push_back("apply"); }
    void Complete() { heard.push_back("complete"); }
    static void Reflect(engine::TypeBuilder<ClipEvents>& type) {
        // Clip events name the function to call as text, so these strings must equal the names in
        // the clips; the C++ method names are free.
        type.Method("AttackAnimationApplyEffect", &ClipEvents::ApplyEffect).Method("AnimationComplete", &ClipEvents::Complete);
    }
};

TEST_F(BattleStageTest, CloneSetFollowsTheAttackClipAndItsEvents) {
    Ally& attacker = Card(false, 0);
    Ally& defender = Card(true, 1);
    MoveAnimationClone set = MakeCloneSet(*this, *stage, *battle, attacker, &defender);
    EXPECT_EQ(attacker.DisplayTarget(), set.attacker_clone_3d.get());
    // The original's image is switched off while its copy stands in for it.
    EXPECT_FALSE(Figure(false, 0).GetComponent<BillboardCreature>()->img->enabled());
    // Added to the object that holds the Animation, which is where the clip's events look for
    // their functions.
    auto& events = battle->hypothetical_attack_animation->gameObject().AddComponent<ClipEvents>();

    battle->hypothetical_attack_animation->Play("AttackQuickBash");
    // The smallest share of the way still left: 1 at the start, 0 on reaching the target.
    float nearest = 1;
    // Both events end the loop; the time limit is there for a clip that fails to send one.
    while (events.heard.size() < 2 && game.world().clock().frameTime() < 5) {
        Step();
        // This set is local and unknown to the battle controller, so the test itself has to carry
        // the clip's pose over to the copies, after each step has moved the reference figures.
        set.UpdateAnimation();
        const float t = MoveAnimationClone::InverseLerp(set.attacker_start_pos_3d, set.defender_start_pos_3d,
                                                        set.attacker_clone_3d->transform().localPosition());
        nearest = std::min(nearest, 1 - t);
    }
    // The order matters as much as the count: the hit has to land before the move is declared
    // over.
    EXPECT_EQ(events.heard, (std::vector<std::string>{"apply", "complete"}));
    EXPECT_LT(nearest, 0.25f);  // the attacker crossed most of the way to its target
    // Back at rest: the clone is back at its spot with its own size.
    set.UpdateAnimation();
    EXPECT_NEAR(glm::distance(set.attacker_clone_3d->transform().localPosition(), set.attacker_start_pos_3d), 0, 1e-3f);

    // A thrown projectile travels along the same line and is shown only in flight.
    events.heard.clear();
    battle->hypothetical_attack_animation->Play("AttackThrowSmallProjectile");
    bool flew = false;
    while (events.heard.size() < 2 && game.world().clock().frameTime() < 10) {
        Step();
        set.UpdateAnimation();
        engine::GameObject& projectile = *set.projectile_clones_3d[0];
        // The copy's visibility must match the reference projectile in each frame, not just at the
        // end.
        EXPECT_EQ(projectile.activeSelf(), battle->hypothetical_ally_projectiles[0]->activeSelf());
        if (projectile.activeSelf()) {
            const float t = MoveAnimationClone::InverseLerp(set.attacker_start_pos_3d, set.defender_start_pos_3d,
                                                            projectile.transform().localPosition());
            // Latched, because the projectile is hidden again before the loop ends; past 0.5 means
            // it got beyond the halfway point.
            flew = flew || t > 0.5f;
        }
    }
    EXPECT_TRUE(flew);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"apply", "complete"}));
}

TEST_F(BattleStageTest, ParticleBurstsCountAndLive) {
    Ally& view = Card(true, 0);
    const auto symbol = shared->GetParticleSymbolByName("fire");
    engine::GameObject* spray = shared->CreateParticles(view.model_3d_og.get(), true, symbol, engine::Color(1, 0, 0, 1),
                                                        shared->GetParticleEmissionStyleByName("EmitSpray"),
                                                        BattleSharedView::particle_render_style::image_components);
    // The system destroys itself later, which leaves the raw pointer dangling; this reference can
    // still be asked whether the object lives.
    const engine::Ref<engine::GameObject> sprayed(spray);
    auto* system = spray->GetComponent<CustomParticleSystem2>();
    EXPECT_EQ(system->instantiated_particles.size(), 6u);
    EXPECT_EQ(system->orientation, BattleSharedView::orientation::orient_direction);
    for (const auto& particle : system->instantiated_particles) {
        auto* life = particle->GetComponent<CustomParticle2>();
        // Lives are drawn between 0.6 and 1.2 s, so by 1.3 s the longest is over while the system
        // itself still exists and can be read.
        EXPECT_GE(life->life_remaining, 0.6f);
        EXPECT_LE(life->life_remaining, 1.2f);
        EXPECT_EQ(life->img_3d->material->GetTexture("_GlowTex"), system->start_image_glow->texture());
    }
    game.world().StepSeconds(1.3);
    EXPECT_TRUE(system->instantiated_particles.empty());  // every life ended, each removed itself
    EXPECT_TRUE(sprayed.alive());
    // Brings the total to 2.1 s, just past the system's own end.
    game.world().StepSeconds(0.8);
    EXPECT_FALSE(sprayed.alive());  // 2 s after the burst

    // Timed emission: one at 0, 0.25, 0.5 and 0.75 s after the burst; a rising line starts below.
    engine::GameObject* rise = shared->CreateParticles(view.model_3d_og.get(), true, symbol, engine::Color(1, 1, 1, 1),
                                                       shared->GetParticleEmissionStyleByName("EmitRise"),
                                                       BattleSharedView::particle_render_style::image_components);
    auto* rising = rise->GetComponent<CustomParticleSystem2>();
    EXPECT_EQ(rising->instantiated_particles.size(), 4u);  // a burst of 3 and the first timed one
    // Below the figure's origin by 50 units at a scale of 0.0056, which is 0.28.
    EXPECT_NEAR(rising->instantiated_particles[0]->transform().localPosition().y, -50 * 0.0056f, 1e-5f);
    game.world().StepSeconds(0.8);
    // The three timed particles at 0.25, 0.5 and 0.75 s join the first four, and none has ended
    // yet.
    EXPECT_EQ(rise->childCount(), 7);
    const engine::Ref<engine::GameObject> held(rise);
    game.world().StepSeconds(2.5);
    EXPECT_FALSE(held.alive());
}

TEST_F(BattleStageTest, LimitedBurstsAndSoundsCountFixedSteps) {
    const auto emitter = shared->GetParticleEmissionStyleByName("EmitOneLarge");
    const auto symbol = shared->GetParticleSymbolByName("star");
    Step();
    int made = 0;
    for (int i = 0; i < 4; ++i) {
        made += shared->CreateParticlesLimited(nullptr, false, symbol, engine::Color(1, 1, 1, 1), emitter,
                                               BattleSharedView::particle_render_style::image_components) != nullptr;
    }
    // Three bursts pass at one moment and the fourth is refused with null.
    EXPECT_EQ(made, 3);
    // Seven fixed steps of 0.02 s make room for another burst.
    game.world().StepSeconds(7 * 0.02);
    EXPECT_NE(shared->CreateParticlesLimited(nullptr, false, symbol, engine::Color(1, 1, 1, 1), emitter,
                                             BattleSharedView::particle_render_style::image_components),
              nullptr);

    shared->PlaySfxRandHitLimited();
    EXPECT_EQ(shared->sfx_cooldown, 8);
    game.world().StepSeconds(4 * 0.02);
    shared->PlaySfxRandWhooshLimited();
    // The whoosh shares its cooldown with the hit. Four steps took it from 8 to 4, and had the
    // whoosh played, the count would have been set anew instead of staying at 4.
    EXPECT_EQ(shared->sfx_cooldown, 4);  // held back, still counting down
}

TEST_F(BattleStageTest, CatalogueLookupsAndTheirFallbacks) {
    std::vector<std::string> lines;
    // Collects the rules log while it is in scope. `lines` is declared first, so it outlives the
    // sink that writes to it.
    ScopedRulesLogSink sink([&](std::string_view line) { lines.emplace_back(line); });
    ASSERT_EQ(shared->attack_animation_defines.size(), 22u);
    ASSERT_EQ(shared->intro_animations.size(), 24u);
    const MoveIntro* vibrate = shared->FindIntroAnimation("ModVibrate");
    ASSERT_NE(vibrate, nullptr);
    EXPECT_TRUE(vibrate->looping);
    EXPECT_EQ(vibrate->delay_until_attack, 0.5f);
    // First and last entries are pinned, which with the counts above shows that the catalogue
    // keeps its order and loses nothing at its ends.
    EXPECT_EQ(shared->attack_animation_defines.front().animation_name, "AttackBonkSmash");
    EXPECT_EQ(shared->intro_animations.back().animation_name, "IntroSquatVibrate");

    struct Case { const char* name; bool listed; };
    for (const Case& c : {Case{"EmitRain", true}, Case{"NoSuchEmitter", false}}) {
        lines.clear();
        const auto found = shared->GetParticleEmissionStyleByName(c.name);
        // An unknown emitter gives a usable default, not null, and leaves exactly one line in the
        // log; a listed one logs nothing.
        EXPECT_EQ(found->root()->name(), c.listed ? c.name : "EmitOneLarge");
        EXPECT_EQ(lines.size(), c.listed ? 0u : 1u);
    }
    for (const Case& c : {Case{"heart", true}, Case{"hearts", false}}) {
        lines.clear();
        EXPECT_EQ(shared->GetParticleSymbolByName(c.name).name, c.listed ? c.name : "clock");
        EXPECT_EQ(lines.size(), c.listed ? 0u : 1u);
    }
    EXPECT_TRUE(shared->ParticleColorExists("pink"));
    // Colour names are case-sensitive, and an unknown one yields the fully transparent colour.
    EXPECT_FALSE(shared->ParticleColorExists("Pink"));
    EXPECT_EQ(shared->GetParticleColorByName("Pink"), engine::Color::clear());
    EXPECT_NE(BattleSharedView::LoadSymbolSprite("Overlay", "clock"), nullptr);
    // "clock" is a known symbol, yet a name that steps out of its folder is refused with null.
    EXPECT_EQ(BattleSharedView::LoadSymbolSprite("Overlay", "../Glow/clock"), nullptr);

    EXPECT_TRUE(Battle3DController::AllowTightFollow(nullptr));
    EXPECT_TRUE(Battle3DController::AllowTightFollow(shared->FindAttackAnimation("AttackMaul")));
    // Whether the camera may follow closely depends on the attack clip; no clip at all allows it.
    EXPECT_FALSE(Battle3DController::AllowTightFollow(shared->FindAttackAnimation("AttackMeteor")));
    EXPECT_FLOAT_EQ(stage->GetProjectileAngleRange(&Card(true, 0).gameObject()).start, 4.9f);
    EXPECT_FLOAT_EQ(stage->GetProjectileAngleRange(&Card(false, 2).gameObject()).end, 2.15f);
    // Without a target the range reaches to the full circle.
    EXPECT_FLOAT_EQ(stage->GetProjectileAngleRange(nullptr).end, Battle3DController::kTwoPi);
}

TEST_F(BattleStageTest, SoundsResolveOnlyInsideTheShippedPack) {
    std::vector<std::string> lines;
    ScopedRulesLogSink sink([&](std::string_view line) { lines.emplace_back(line); });
    // Walks through all the root objects and keeps the last match, because sounds from earlier
    // calls may still exist beside the newest one. It expects at least one to be there.
    const auto last_sound = [] {
        const auto& roots = engine::World::Current().scenes().activeScene().rootObjects();
        engine::GameObject* found = nullptr;
        for (engine::GameObject* root : roots) if (root->name() == "SFX") found = root;
        return found->GetComponent<engine::AudioSource>();
    };
    shared->PlaySfx("Body Hits/JuicyHit1", 1);
    EXPECT_TRUE(last_sound()->isPlaying());
    EXPECT_EQ(last_sound()->clip->name, "JuicyHit1");
    // The explicit length of 8 keeps the zero character inside the last name; built from the
    // literal alone, the string would stop at "Whoosh".
    for (const std::string& unsafe : std::vector<std::string>{"../../settings", "/etc/passwd", "Body Hits\\JuicyHit1", std::string("Whoosh\0x", 8)}) {
        lines.clear();
        shared->PlaySfx(unsafe, 1);
        EXPECT_FALSE(last_sound()->isPlaying()) << unsafe;
        EXPECT_EQ(lines.size(), 1u) << unsafe;
    }
    // Well formed but not in the pack: it too must end in silence, not in a failure.
    shared->PlaySfx("NoSuchSound", 1);
    EXPECT_FALSE(last_sound()->isPlaying());
    // Disabled sounds still make (and remove) their object.
    engine::PlayerPrefs::SetInt("sfx_disabled", 1);
    shared->PlaySfxRandLightSmack();
    // Held by reference because the object removes itself after about 5 s, even though it never
    // played.
    const engine::Ref<engine::GameObject> muted(&last_sound()->gameObject());
    EXPECT_FALSE(last_sound()->isPlaying());
    game.world().StepSeconds(5.1);
    EXPECT_FALSE(muted.alive());
}

}  // namespace
}  // namespace zorbel::testing

// Stands outside the namespaces and so needs the qualified name; the unnamed namespace around the
// class is transparent to it within the same source file.
ENGINE_REGISTER_COMPONENT(zorbel::testing::ClipEvents);
