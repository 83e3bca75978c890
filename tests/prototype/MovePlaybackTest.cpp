// A crowd fighter's move played through its phases and clip events on copies
// of the two fighters: intro, pause and attack, the effect landing with its
// flash, particles and sounds, and where the copies and projectiles stand.
#include "tests/prototype/SimulatorFixture.h"

#include "battle/BattleSharedView.h"
#include "battle/CustomParticleSystem2.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "prototype/Fighter3D.h"
#include "prototype/Fighter3DInstance.h"
#include "prototype/Fighter3DProjectile.h"

#include <memory>

namespace zorbel::testing {
namespace {

using Clip = CustomAnimationBindings;
using style = FighterApplicator::applicator_style;

void Hold(SimulatorFighter& fighter) {
    fighter.move_dir = glm::vec3(0);
    fighter.ticks_til_change_dir = fighter.ticks_til_check_chunk = fighter.ticks_til_attack = 100000;
}

std::shared_ptr<const Clip> ClipOf(const std::vector<std::string>& lines) {
    auto clip = std::make_shared<Clip>();
    clip->Load(lines);
    return clip;
}

// A one-second attack clip whose attacker stands at a layout point and whose events are given.
std::shared_ptr<const Clip> AttackClip(float ally_x, float ally_y, const std::vector<std::string>& events = {}) {
    std::vector<std::string> lines = {
        "Path:hypothetical_ally,Property:m_AnchoredPosition.x",
        "\tTime:0,Value:" + std::to_string(ally_x) + ",InTangent:0,OutTangent:0",
        "Path:hypothetical_ally,Property:m_AnchoredPosition.y",
        "\tTime:0,Value:" + std::to_string(ally_y) + ",InTangent:0,OutTangent:0",
        "\tTime:1,Value:" + std::to_string(ally_y) + ",InTangent:0,OutTangent:0",
        "Path:hypothetical_Projectile1,Property:m_IsActive", "\tTime:0,Value:1,InTangent:0,OutTangent:0",
        "Path:hypothetical_Projectile1,Property:m_AnchoredPosition.y", "\tTime:0,Value:273,InTangent:0,OutTangent:0",
        "Events:"};
    lines.insert(lines.end(), events.begin(), events.end());
    return ClipOf(lines);
}

std::shared_ptr<const Clip> IntroClip(float seconds) {
    const std::string end = std::to_string(seconds);
    return ClipOf({"Path:hypothetical_ally/relative_to_position_marker,Property:m_AnchoredPosition.x",
                   "\tTime:0,Value:0,InTangent:0,OutTangent:0", "\tTime:" + end + ",Value:100,InTangent:0,OutTangent:0"});
}

// Where a copy stands on the floor: the idle bounce lifts the fighter's view, and the copies with it.
glm::vec2 Floor(const glm::vec3& at) { return {at.x, at.z}; }

std::string Event(float time, const std::string& function) {
    return "Time:" + std::to_string(time) + ",Function:" + function + ",String:,Float:0,Int:0";
}

class MovePlaybackTest : public SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        LaunchEmpty();
        attacker = &Place(1, 2, 2, {MoveOn("ENM")});
        defender = &Place(2, 2, 5, {MoveOn("ENM")});
        Hold(*attacker);
        Hold(*defender);
        shared = BattleSharedView::Instance.get();
        ASSERT_NE(shared, nullptr);
    }

    // Plays `move`'s first applicator from the attacker's view on `on`.
    Fighter3D& Play(const FighterApplicator& applicator, SimulatorFighter& on, const char* effect = "Hit") {
        move = std::make_unique<FighterMove>();
        move->initial_apply.push_back(applicator);
        FighterEffect& hit = move->all_effects["Hit"];
        hit.particle_symbol = "star";
        hit.particle_emission_style = "EmitOneLarge";
        hit.particle_color = engine::Color(0, 0, 1, 1);
        move->initial_apply[0].effect_apply = effect;
        Fighter3D& view = *attacker->fighter_3d;
        view.move = move.get();
        view.curr_playing_applicator = 0;
        view.on_hit_enemy = [this] { ++hits; };
        view.on_all_attacks_complete = [this] { ++completions; };
        view.BeginAttackAnimation({on.fighter_3d.get()});
        return view;
    }

    static FighterApplicator Applicator(std::shared_ptr<const Clip> attack, std::shared_ptr<const Clip> intro = nullptr,
                                        std::optional<MoveIntro> entry = std::nullopt) {
        FighterApplicator applicator;
        applicator.applicator_style_ = style::apply_now;
        applicator.attack_bindings = std::move(attack);
        applicator.intro_bindings = std::move(intro);
        applicator.intro = std::move(entry);
        return applicator;
    }

    // Steps until the attack phase has begun; the number of steps it took.
    int StepsToAttack(const Fighter3D& view) {
        for (int steps = 0; steps < 1000; ++steps) {
            if (view.playing_attack_animation) return steps;
            Step();
        }
        return -1;
    }

    std::vector<CustomParticleSystem2*> Bursts() {
        std::vector<CustomParticleSystem2*> bursts;
        for (engine::GameObject* root : game.world().scenes().AllRootObjects()) {
            for (auto* burst : root->GetComponentsInChildren<CustomParticleSystem2>()) bursts.push_back(burst);
        }
        return bursts;
    }

    SimulatorFighter* attacker = nullptr;
    SimulatorFighter* defender = nullptr;
    BattleSharedView* shared = nullptr;
    std::unique_ptr<FighterMove> move;
    int hits = 0;
    int completions = 0;
};

TEST_F(MovePlaybackTest, AShippedMovePlaysThroughItsEventsAndHandsBack) {
    SimulatorFighter& a = Place(1, 2, 2, {MoveOn("ENM") + "\nApplicator0|BetaSegment=AttackQuickBash"});
    Hold(a);
    a.SetPrimaryTarget(defender);
    a.BeginAttack(0, SimulatorFighter::attack_style::vs_enemy);
    Fighter3D& view = *a.fighter_3d;
    ASSERT_TRUE(view.playing_attack_animation);  // no intro: the attack from the first step
    ASSERT_EQ(view.move_animation_clones.size(), 1u);
    MoveAnimationClone2& clone = *view.move_animation_clones[0];
    ASSERT_TRUE(clone.attacker_clone && clone.defender_clone);
    EXPECT_FALSE(view.main_instance->gameObject().activeSelf());
    EXPECT_FALSE(defender->fighter_3d->main_instance->gameObject().activeSelf());

    Step();
    // At its own spot from the first step, never at the world origin.
    EXPECT_NEAR(glm::distance(Floor(clone.attacker_clone->transform().position()), glm::vec2(2, 2)), 0, 0.05f);
    EXPECT_EQ(Floor(clone.defender_clone->transform().position()), glm::vec2(2, 5));
    Step(2);  // the whoosh at 0.05 s
    EXPECT_GT(shared->sfx_cooldown, 0);
    EXPECT_TRUE(Bursts().empty());

    Step(28);  // past 0.6 s: the strike lands on the defender's copy
    EXPECT_EQ(clone.defender_clone->QuadMaterial()->GetColor("_ColorifyColor"), engine::Color(1, 0, 0, 1));
    const auto bursts = Bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->snap_to_obj.get(), &clone.defender_clone->gameObject());
    EXPECT_EQ(bursts[0]->render_style, BattleSharedView::particle_render_style::quads);
    // Most of the way to the defender: 218.4 of 273 at 0.6 s.
    EXPECT_NEAR(clone.attacker_clone->transform().position().z, 2 + 3 * 0.8f, 0.1f);

    Step(30);  // the clip ends at 1.2 s
    EXPECT_TRUE(view.move_animation_clones.empty());
    EXPECT_TRUE(view.main_instance->gameObject().activeSelf());
    EXPECT_TRUE(defender->fighter_3d->main_instance->gameObject().activeSelf());
    EXPECT_EQ(a.fighter_state, SimulatorFighter::fighter_state_t::idle_wandering);
    EXPECT_EQ(defender->fighter_state, SimulatorFighter::fighter_state_t::idle_wandering);
    EXPECT_EQ(view.curr_playing_applicator, 1);
}

TEST_F(MovePlaybackTest, IntroPauseAndAttackFollowEachOther) {
    struct Case {
        const char* name;
        float intro_seconds;  // 0: no intro
        std::optional<MoveIntro> entry;
        int steps_to_attack;
    };
    const Case cases[] = {
        {"no intro", 0, std::nullopt, 0},
        // The clocks add 0.02 in single precision: 1 s of intro takes 51 steps,
        // 0.6 s takes 31; then a pause of 1.25 s.
        {"looping", 1, MoveIntro("Loop", true, 1.25f), 51 + 63},
        {"held", 0.6f, MoveIntro("Held", false, 0.5f), 31 + 25},
        // No catalogue entry: neither looping nor any pause.
        {"no entry", 0.6f, std::nullopt, 31 + 1},
    };
    for (const Case& c : cases) {
        const auto intro = c.intro_seconds > 0 ? IntroClip(c.intro_seconds) : nullptr;
        Fighter3D& view = Play(Applicator(AttackClip(0, 0), intro, c.entry), *defender);
        EXPECT_EQ(StepsToAttack(view), c.steps_to_attack) << c.name;
        if (std::string(c.name) == "looping") {
            // Wrapped at each second; it keeps cycling under the attack.
            EXPECT_NEAR(view.intro_T, 0.28f, 1e-3f);
            Step(40);
            EXPECT_NEAR(view.intro_T, 0.08f, 1e-3f);
        }
        if (std::string(c.name) == "held") {
            // Held at its 1.0 s pose, which is its last.
            EXPECT_FLOAT_EQ(view.intro_T, 1.0f);
            Step();
            EXPECT_FLOAT_EQ(view.intro_T, 1.0f);
            const auto& copy = *view.move_animation_clones.at(0)->attacker_clone;
            EXPECT_NEAR(copy.intro_and_mods->transform().localPosition().x, 100 * 0.008f, 1e-5f);
        }
        Step(60);  // to the attack clip's end
        EXPECT_FALSE(view.Playing()) << c.name;
    }
    EXPECT_EQ(completions, 4);
}

TEST_F(MovePlaybackTest, EventsFireInListOrderWhenTheirTimeHasCome) {
    Fighter3D& view = Play(Applicator(AttackClip(0, 0, {Event(0.3f, "AttackAnimationApplyEffect"),
                                                        Event(0.3f, "AttackAnimationApplyEffect"),
                                                        Event(0.6f, "AttackAnimationApplyEffect"),
                                                        Event(0.4f, "AttackAnimationApplyEffect")})),
                           *defender);
    Step(14);
    EXPECT_EQ(hits, 0);
    Step(2);
    EXPECT_EQ(hits, 2);  // both at 0.3 s in one step
    Step(10);
    EXPECT_EQ(hits, 2);  // the one at 0.4 s waits for the one listed before it
    Step(5);
    EXPECT_EQ(hits, 4);
    EXPECT_EQ(view.next_animation_event, -1);
}

TEST_F(MovePlaybackTest, HitSoundsAreSilentForDelaysAndTraps) {
    struct Case {
        style applicator_style;
        const char* event;
        bool sounds;
    };
    const Case cases[] = {{style::apply_now, "SmackSfx", true},       {style::apply_trap, "SmackSfx", false},
                          {style::apply_delay, "SmackLightSfx", false}, {style::apply_repeat, "SmackLightSfx", true},
                          {style::apply_trap, "Whoosh", true},          {style::apply_now, "AnimationComplete", false}};
    for (const Case& c : cases) {
        Step(20);  // the sound limiter's cooldown runs out
        ASSERT_EQ(shared->sfx_cooldown, 0);
        FighterApplicator applicator = Applicator(AttackClip(0, 0, {Event(0.1f, c.event)}));
        applicator.applicator_style_ = c.applicator_style;
        Fighter3D& view = Play(applicator, *defender);
        Step(6);
        EXPECT_EQ(shared->sfx_cooldown > 0, c.sounds) << c.event << " " << static_cast<int>(c.applicator_style);
        Step(50);
        ASSERT_FALSE(view.Playing());
    }
}

TEST_F(MovePlaybackTest, AMoveOnOneselfHasOneCopyAndItsProjectileFollowsTheAttacker) {
    Fighter3D& view = Play(Applicator(AttackClip(0, 0, {Event(0.1f, "AttackAnimationApplyEffect")})), *attacker);
    ASSERT_EQ(view.move_animation_clones.size(), 1u);
    MoveAnimationClone2& clone = *view.move_animation_clones[0];
    EXPECT_FALSE(clone.defender_clone);
    Step(6);
    const auto bursts = Bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->snap_to_obj.get(), &clone.attacker_clone->gameObject());
    EXPECT_NE(clone.attacker_clone->QuadMaterial()->GetColor("_ColorifyColor"), engine::Color(1, 0, 0, 1));
    // Thrown all the way (273) on a move without a defender: it stays with the attacker.
    ASSERT_TRUE(clone.projectile_clones[0]);
    EXPECT_EQ(Floor(clone.projectile_clones[0]->transform().position()), glm::vec2(2, 2));
    EXPECT_EQ(Floor(clone.attacker_clone->transform().position()), glm::vec2(2, 2));
}

TEST_F(MovePlaybackTest, AnEffectTheMoveDoesNotDescribeLandsWithoutParticles) {
    Play(Applicator(AttackClip(0, 0, {Event(0.1f, "AttackAnimationApplyEffect")})), *defender, "Missing");
    EXPECT_TRUE(engine::testing::Logged(game.world(), "applies the effect \"Missing\", which it does not describe"));
    Step(6);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(Bursts().empty());
}

TEST_F(MovePlaybackTest, OnlyTheAxisTowardsTheDefenderMovesTheAttackersCopy) {
    struct Case {
        float x, y;
        glm::vec3 at;
    };
    const Case cases[] = {{0, 136.5f, {2, 0, 3.5f}}, {40, 0, {2, 0, 2}}, {0, 273, {2, 0, 5}}, {0, 546, {2, 0, 8}}};
    for (const Case& c : cases) {
        Fighter3D& view = Play(Applicator(AttackClip(c.x, c.y)), *defender);
        Step();
        const auto& copy = *view.move_animation_clones.at(0)->attacker_clone;
        EXPECT_NEAR(glm::distance(Floor(copy.transform().position()), Floor(c.at)), 0, 1e-4f) << c.x << "," << c.y;
        Step(60);
    }
}

TEST_F(MovePlaybackTest, OutOfViewTheClocksAndEventsRunButNothingIsSampled) {
    attacker->UpdateInView(false);
    Fighter3D& view = Play(Applicator(AttackClip(0, 136.5f, {Event(0.1f, "AttackAnimationApplyEffect")})), *defender);
    const auto& copy = *view.move_animation_clones.at(0)->attacker_clone;
    EXPECT_FALSE(copy.quad_mesh->enabled());
    Step(6);
    EXPECT_EQ(Floor(copy.transform().position()), glm::vec2(2, 2));  // where it was made
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(Bursts().empty());
    Step(50);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace zorbel::testing
