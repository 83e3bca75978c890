/*
 * Supplies a battle with its animation catalogues, particle bursts and sound effects, all looked
 * up by name. Init copies the two catalogues into the lists that the animation lookups search, so
 * it has to run before them. Emitter, symbol and colour lookups give a fallback for an unknown
 * name, and their results are what CreateParticles needs to set up a burst. The Limited variants
 * share counters that FixedUpdate winds back; without its steps they would stay blocked once their
 * limit is reached.
 */
#include "battle/BattleSharedView.h"

#include "battle/Battle3DController.h"
#include "battle/BattleSfx.h"
#include "battle/CustomParticleSystem2.h"
#include "battle/rules/RulesLog.h"
#include "engine/core/Random.h"
#include "framework/ResourceControl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace zorbel {
namespace {

using overlap = AttackAnimationDefine::overlap_type;

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. The size is written out and must follow the table: a row too many does not compile, while
// a row too few leaves an entry with an empty name.
const std::array<AttackAnimationDefine, 22>& AttackCatalogue() {
    static const std::array<AttackAnimationDefine, 22> rows = {{
        {"AttackBonkSmash", overlap::attacker_under_defender},
        {"AttackCircleStrikes", overlap::attacker_over_defender},
        {"AttackQuickBash", overlap::attacker_over_defender},
        {"AttackProjectileBarrage", overlap::undefined},
        {"AttackSlam", overlap::attacker_over_defender},
        {"AttackTeleportBehindEnemy", overlap::attacker_over_defender},
        {"AttackTeleportToEnemy", overlap::attacker_over_defender},
        {"AttackMaul", overlap::attacker_over_defender},
        {"AttackPushOffScreen", overlap::attacker_over_defender},
        {"AttackSkyBarrage", overlap::undefined},
        {"AttackTelepathic", overlap::undefined},
        {"AttackAbsorbOther", overlap::attacker_under_defender},
        {"AttackThrowSmallProjectile", overlap::undefined},
        {"AttackMeteor", overlap::undefined},
        {"AttackThrowLargeProjectile", overlap::undefined},
        {"AttackGrabAndShake", overlap::attacker_under_defender},
        {"AttackSimpleCircle", overlap::undefined},
        {"AttackEnemyRunAway", overlap::undefined},
        {"AttackSpinQuick", overlap::attacker_under_defender},
        {"AttackThrowOffScreen", overlap::attacker_under_defender},
        {"AttackDanceWithEnemy", overlap::attacker_under_defender},
        {"AttackCrushLargeProjectile", overlap::attacker_over_defender},
    }};
    return rows;
}

// The name is what FindIntroAnimation compares, so its spelling must match the callers exactly. As
// with the attacks, the written size has to change together with the rows.
const std::array<MoveIntro, 24>& IntroCatalogue() {
    static const std::array<MoveIntro, 24> rows = {{
        {"ModBecomeBig", false, 1},       {"ModBecomeSmall", false, 1},      {"ModUpsideDown", false, 1},
        {"ModFallOver", false, 1},        {"ModSkinny", false, 1},           {"ModWide", false, 1},
        {"ModVibrate", true, 0.5f},       {"ModLittleHops", true, 1},        {"ModSpinFast", true, 0.5f},
        {"ModSpinSlow", true, 0.5f},      {"IntroCircleGyrate", false, 1},   {"IntroHandstand", false, 1.75f},
        {"ModBigJumps", true, 1.25f},     {"ModWibblyWobbly", true, 1.5f},   {"ModSideDashes", true, 1.25f},
        {"IntroTaunt", false, 1.5f},      {"IntroRevUp", false, 1.25f},      {"IntroLookSideToSide", false, 1.25f},
        {"IntroPuffTwice", false, 1},     {"IntroSquatTwice", false, 1},     {"IntroQuickRoll3", false, 1},
        {"IntroSlowRoll1", false, 1.25f}, {"ModInvisible", false, 1.5f},     {"IntroSquatVibrate", false, 1.25f},
    }};
    return rows;
}

const char* const kRandomHits[] = {"Body Hits/JuicyHit0", "Body Hits/JuicyHit1", "Body Hits/JuicyHit2"};
constexpr const char* kLightSmack = "Body Hits/SmackLight";
constexpr const char* kWhoosh = "Whoosh";

// The integer Range excludes its upper bound, so the index is 0, 1 or 2. A longer list of hits
// needs a larger bound here as well.
const char* DrawRandomHit() { return kRandomHits[engine::Random::Range(0, 3)]; }
// Varies the pitch by up to a tenth either way, so the same clip sounds slightly different from
// one play to the next.
float DrawSmackPitch() { return engine::Random::Range(0.9f, 1.1f); }

}  // namespace

// The name is required, and at throws if it is missing; an absent orientation_ is read as 0. The
// JSON library finds this function by its parameter types, so it must stay in the namespace of the
// class.
void from_json(const nlohmann::json& value, BattleSharedView::particle_symbol& symbol) {
    symbol.name = value.at("name").get<std::string>();
    symbol.orientation_ = static_cast<BattleSharedView::orientation>(value.value("orientation_", 0));
}

// Both keys are required here: a colour without a value throws instead of getting a default.
void from_json(const nlohmann::json& value, BattleSharedView::particle_color& colour) {
    colour.name = value.at("name").get<std::string>();
    colour.color = value.at("color").get<engine::Color>();
}

// The strings are the names under which the members are known to the engine, so renaming one
// affects whatever refers to it by that name.
void BattleSharedView::Reflect(engine::TypeBuilder<BattleSharedView>& type) {
    type.Field("particle_emitter_templates", &BattleSharedView::particle_emitter_templates)
        .Field("particle_symbols_", &BattleSharedView::particle_symbols_)
        .Field("particle_colors", &BattleSharedView::particle_colors)
        .Method("Init", &BattleSharedView::Init);
}

// assign replaces the old contents, so a second call does not double the entries.
void BattleSharedView::Init() {
    attack_animation_defines.assign(AttackCatalogue().begin(), AttackCatalogue().end());
    intro_animations.assign(IntroCatalogue().begin(), IntroCatalogue().end());
}

// The comparison is exact and case-sensitive, and an unknown name gives null without a log line.
// The pointer leads into intro_animations, so it must not be kept across a change of that list,
// such as another Init.
const MoveIntro* BattleSharedView::FindIntroAnimation(std::string_view animation_name) const {
    auto found = std::find_if(intro_animations.begin(), intro_animations.end(),
                              [&](const MoveIntro& intro) { return intro.animation_name == animation_name; });
    return found == intro_animations.end() ? nullptr : &*found;
}

// Works like the intro lookup, with the same limit on how long the pointer may be kept.
const AttackAnimationDefine* BattleSharedView::FindAttackAnimation(std::string_view animation_name) const {
    auto found = std::find_if(attack_animation_defines.begin(), attack_animation_defines.end(),
                              [&](const AttackAnimationDefine& attack) { return attack.animation_name == animation_name; });
    return found == attack_animation_defines.end() ? nullptr : &*found;
}

bool BattleSharedView::HasIntroAnimation(std::string_view animation_name) const {
    return FindIntroAnimation(animation_name) != nullptr;
}

bool BattleSharedView::HasAttackAnimation(std::string_view animation_name) const {
    return FindAttackAnimation(animation_name) != nullptr;
}

// The first entry wins if a name is listed twice. A miss is reported as an empty result, which
// lets ParticleColorExists and GetParticleColorByName treat it differently.
std::optional<engine::Color> BattleSharedView::FindParticleColor(std::string_view colour_name) const {
    for (const particle_color& listed : particle_colors) {
        if (listed.name == colour_name) return listed.color;
    }
    return std::nullopt;
}

// Templates are matched by the name of their root object; entries without a template or a root are
// passed over.
std::shared_ptr<const engine::ObjectTemplate> BattleSharedView::GetParticleEmissionStyleByName(
    const std::string& particle_emitter_name) const {
    for (const auto& emitter : particle_emitter_templates) {
        if (emitter && emitter->root() && emitter->root()->name() == particle_emitter_name) return emitter;
    }
    RulesLog("ERROR - could not find ParticleEmissionStyle called '" + particle_emitter_name + "'");
    // An unknown name still gives a burst, in the style of the first template. The result can be
    // null if the list is empty, which CreateParticles accepts.
    return particle_emitter_templates.empty() ? nullptr : particle_emitter_templates.front();
}

BattleSharedView::particle_symbol BattleSharedView::GetParticleSymbolByName(const std::string& particle_symbol_name) const {
    for (const particle_symbol& symbol : particle_symbols_) {
        if (symbol.name == particle_symbol_name) return symbol;
    }
    RulesLog("ERROR - could not find ParticleSymbol called '" + particle_symbol_name + "'");
    // Falls back to the first symbol, or to a default one if the list is empty, so the caller gets
    // a value in either case.
    return particle_symbols_.empty() ? particle_symbol{} : particle_symbols_.front();
}

bool BattleSharedView::ParticleColorExists(const std::string& color_name) const {
    return FindParticleColor(color_name).has_value();
}

// An unknown name gives the transparent colour, with no log line. Callers that must tell a miss
// from a listed colour can ask ParticleColorExists.
engine::Color BattleSharedView::GetParticleColorByName(const std::string& color_name) const {
    return FindParticleColor(color_name).value_or(engine::Color::clear());
}

// Folder "Glow" and file "Star" would load "BattleMode/Images/Particles/Glow/Star". Without a
// ResourceControl there is no sprite, and the result is null.
std::shared_ptr<const engine::Sprite> BattleSharedView::LoadSymbolSprite(const std::string& folder,
                                                                         const std::string& filename) {
    ResourceControl* resources = ResourceControl::Instance.get();
    if (resources == nullptr) return nullptr;
    return resources->LoadSpriteSynchronously("BattleMode/Images/Particles/" + folder + "/" + filename);
}

// Copies the emitter template, fills in the copy's particle system and starts it. The result is
// null if there is no template to copy.
engine::GameObject* BattleSharedView::CreateParticles(engine::GameObject* snap_to_obj, bool add_to_sort_folder,
                                                      const particle_symbol& symbol, const engine::Color& particle_color,
                                                      const std::shared_ptr<const engine::ObjectTemplate>& emitter,
                                                      particle_render_style render_style) {
    if (!emitter || emitter->root() == nullptr) return nullptr;
    engine::GameObject& burst = engine::Instantiate(*emitter->root());
    burst.SetActive(true);
    if (add_to_sort_folder) {
        if (Battle3DController* stage = Battle3DController::Instance.get()) stage->AddToSort(burst);
    }
    // Set after the burst may have been handed to the stage for sorting, so this is the scale it
    // starts with in both cases.
    burst.transform().SetLocalScale({1, 1, 1});
    auto* system = burst.GetComponent<CustomParticleSystem2>();
    // The copy is returned even though nothing will be emitted, so a result that is not null does
    // not prove that particles are running.
    if (system == nullptr) {
        RulesLog("ERROR - the particle emitter '" + emitter->root()->name() + "' has no CustomParticleSystem2");
        return &burst;
    }
    system->render_style = render_style;
    system->snap_to_obj = snap_to_obj;
    system->start_col = particle_color;
    // The symbol's name serves as the file name in both folders, so a symbol needs a glow image
    // and an overlay image of the same name.
    system->start_image_glow = LoadSymbolSprite("Glow", symbol.name);
    system->start_image_overlay = LoadSymbolSprite("Overlay", symbol.name);
    system->orientation = symbol.orientation_;
    // Started last, once the style, colour, images and orientation are in place, so that the first
    // particles already use them.
    system->EmitFor(1);
    return &burst;
}

// Creates at most kBurstsPerSlice bursts until FixedUpdate opens the next slice. Beyond that the
// request is dropped, not delayed, so callers must expect null.
engine::GameObject* BattleSharedView::CreateParticlesLimited(engine::GameObject* snap_to_obj, bool add_to_sort_folder,
                                                             const particle_symbol& symbol,
                                                             const engine::Color& particle_color,
                                                             const std::shared_ptr<const engine::ObjectTemplate>& emitter,
                                                             particle_render_style render_style) {
    if (particles_spawned_this_segment >= kBurstsPerSlice) return nullptr;
    // Counted before the creation, so a call without a usable template uses up a place as well.
    ++particles_spawned_this_segment;
    return CreateParticles(snap_to_obj, add_to_sort_folder, symbol, particle_color, emitter, render_style);
}

void BattleSharedView::PlaySfx(const std::string& clip_name, float pitch) { PlayBattleSfx(clip_name, pitch); }
void BattleSharedView::PlaySfxRandHit() { PlaySfx(DrawRandomHit(), 1); }
void BattleSharedView::PlaySfxRandLightSmack() { PlaySfx(kLightSmack, DrawSmackPitch()); }
void BattleSharedView::PlaySfxRandWhoosh() { PlaySfx(kWhoosh, DrawSmackPitch()); }

// A sound asked for during the cooldown is dropped, not queued. The cooldown is shared by all
// limited sounds, so a hit also silences a whoosh that follows too soon.
void BattleSharedView::PlaySfxLimited(const std::string& clip_name, float pitch) {
    if (sfx_cooldown != 0) return;
    PlaySfx(clip_name, pitch);
    sfx_cooldown = kSfxCooldownSteps;
}

// The clip is drawn before the cooldown is tested, so a dropped sound still takes a number from
// the engine's random.
void BattleSharedView::PlaySfxRandHitLimited() { PlaySfxLimited(DrawRandomHit(), 1); }
void BattleSharedView::PlaySfxRandLightSmackLimited() { PlaySfxLimited(kLightSmack, DrawSmackPitch()); }
void BattleSharedView::PlaySfxRandWhooshLimited() { PlaySfxLimited(kWhoosh, DrawSmackPitch()); }

// Both limits are counted in fixed steps, not in frames or seconds. The sound cooldown stops at 0,
// the value PlaySfxLimited waits for.
void BattleSharedView::FixedUpdate() {
    if (sfx_cooldown > 0) --sfx_cooldown;
    // The timer is lowered before it is tested, so a slice of 3 steps would go 2, 1, 0 and reset
    // on the third call. The burst count starts again from 0 at that moment, whether or not the
    // slice was used up.
    if (--particles_segment_timer_ <= 0) {
        particles_segment_timer_ = kParticleSliceSteps;
        particles_spawned_this_segment = 0;
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::BattleSharedView);
