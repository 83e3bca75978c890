/*
 * Steps a fighter through wandering, choosing a target, attacking and dying, with fighter_state as
 * the gate between them. Init places it and registers it in a floor chunk; from then on
 * FixedUpdate drives it by countdowns, and scans find other fighters through the chunk lists held
 * by SimulatorLogic. BeginAttack puts attacker and target in their attack states and hands the
 * move to the Fighter3D view, which reports back through callbacks. AttackComplete is what lets
 * both walk again. Die leads to DelayedDie, which unregisters and destroys the fighter and asks
 * the world for a replacement.
 */
#include "prototype/SimulatorFighter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "prototype/Fighter3D.h"
#include "prototype/SimulatorFloorChunk.h"
#include "prototype/SimulatorLogic.h"

#include <glm/geometric.hpp>

namespace zorbel {
namespace {

using state = SimulatorFighter::fighter_state_t;
using target = FighterApplicator::apply_target;

// A vector no longer than 0.00001 gives zero, because normalising a zero length would divide by
// zero. A fighter already at its goal then stands still until its next direction is drawn.
glm::vec3 Normalised(const glm::vec3& v) { return glm::length(v) > 1e-5f ? glm::normalize(v) : glm::vec3(0); }

// Gives -1 for no move. The index relies on whole-number Range leaving out its upper bound: a list
// of 3 must draw 0, 1 or 2.
int32_t DrawFrom(const std::vector<int32_t>& list) {
    return list.empty() ? -1 : list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

SimulatorFighter* DrawFrom(const std::vector<SimulatorFighter*>& list) {
    return list.empty() ? nullptr : list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// Either reference may be empty: without bounce the hop is skipped, and without fighter_3d
// BeginAttack refuses to start.
void SimulatorFighter::Reflect(engine::TypeBuilder<SimulatorFighter>& type) {
    type.Field("bounce", &SimulatorFighter::bounce).Field("fighter_3d", &SimulatorFighter::fighter_3d);
}

// The coin toss v picks one of two builds: 0 gives level 7 at scale 0.5, 1 gives level 12 at scale
// 1. Without a creature record, hit points are worked out from empty skills and the fighter has no
// moves, so it wanders but starts no attack.
void SimulatorFighter::Init(const std::string& a, const std::string& b, std::shared_ptr<engine::Sprite> animal_img,
                            int32_t team, int32_t x, int32_t z, const std::string& shiny_str) {
    team_id = team;
    const int32_t v = engine::Random::Range(0.0f, 1.0f) < 0.5f ? 0 : 1;
    const SimulatorLogic* world = SimulatorLogic::Instance.get();
    if (world) {
        auto found = world->fighter_data.find(a + " x " + b);
        if (found != world->fighter_data.end()) record_ = found->second;
    }
    if (!record_) engine::Debug::LogWarning("no creature record for the fighter " + a + " x " + b);
    const int32_t level = 7 + 5 * v;
    hp = start_hp = BattleShared::GetStartHP(level, record_ ? record_->skills : BattleShared::creature_skills_{});
    scale = 0.5f + 0.5f * static_cast<float>(v);
    transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(z)});
    animal_a = a;
    animal_b = b;
    if (Fighter3D* view = fighter_3d.get()) view->Init(scale, false, record_, std::move(animal_img), shiny_str);

    // Random starting counts spread the fighters' chunk checks, turns and attacks over different
    // steps, so a crowd created together does not scan for targets all on the same one.
    bounce_anm_progress = engine::Random::Range(0.0f, 0.99f);
    ticks_til_check_chunk = engine::Random::Range(1, max_ticks_til_check_chunk);
    ticks_til_change_dir = engine::Random::Range(min_ticks_til_change_dir, max_ticks_til_change_dir);
    ticks_til_attack = engine::Random::Range(min_ticks_til_attack, max_ticks_til_attack);
    brain_n_attacks = engine::Random::Range(0, max_brain_n_attacks);
    // Has to follow SetPosition, as the chunk is worked out from the position. The starting
    // coordinates of -999 differ from those of a real chunk, so this first call does not return
    // early.
    CalcChunk();
}

// Moves the fighter's registration to the chunk under it. Where no chunk has that key, as past the
// floor's edge, the old chunk and coordinates are kept, so the fighter can still be found there
// and the next check tries again.
void SimulatorFighter::CalcChunk() {
    SimulatorLogic* world = SimulatorLogic::Instance.get();
    if (world == nullptr) return;
    // Truncated toward zero twice, so -3 and 3 both fall in chunk 0 (the focus
    // point's rule rounds down instead).
    const glm::vec3 position = transform().position();
    const int32_t x = static_cast<int32_t>(position.x) / SimulatorLogic::chunk_width;
    const int32_t z = static_cast<int32_t>(position.z) / SimulatorLogic::chunk_width;
    if (x == curr_chunk_x && z == curr_chunk_z) return;
    auto found = world->floor_chunks.find(SimulatorLogic::ChunkKey(x, z));
    if (found == world->floor_chunks.end() || !found->second) return;
    // Removal comes before the push because both chunks can be the same one: a chunk moved to
    // another map copy gets a new key while its fighters keep their old coordinates. In the other
    // order the new entry would be removed too.
    if (SimulatorFloorChunk* old_chunk = chunk_within.get()) old_chunk->Remove(*this);
    SimulatorFloorChunk& chunk = *found->second;
    chunk.fighters_within.push_back(this);
    curr_chunk_x = x;
    curr_chunk_z = z;
    chunk_within = &chunk;
    // The new chunk may be hidden where the old one was shown, or the reverse, so the fighter
    // takes over its visibility on entry.
    UpdateInView(chunk.in_view);
}

void SimulatorFighter::UpdateInView(bool in_view_now) {
    in_view = in_view_now;
    if (Fighter3D* view = fighter_3d.get()) view->UpdateInView(in_view);
}

void SimulatorFighter::ShiftToNewPosition(const glm::vec3& position) { transform().SetPosition(position); }

// The team is stored beside the reference because the target may be destroyed before the attack
// ends. Clearing the target also resets the team to 0, so AttackComplete has to read it first.
void SimulatorFighter::SetPrimaryTarget(SimulatorFighter* chosen) {
    primary_target = chosen;
    primary_target_team_ = chosen ? chosen->team_id : 0;
}

// ---- The brain ---------------------------------------------------------------

void SimulatorFighter::FixedUpdate() {
    // A dying fighter stays in the scene until DelayedDie destroys it, but it no longer walks,
    // scans or attacks.
    if (fighter_state == state::DYING) return;
    // Fighters in an attack stand still, though the chunk and direction countdowns below keep
    // running for them.
    if (fighter_state == state::idle_wandering) transform().SetPosition(transform().position() + move_dir * kWalkPerStep);
    // The chunk is refreshed before a target is chosen, because the scan starts from curr_chunk_x
    // and curr_chunk_z. An existing target is kept, so a new one is sought only after the old is
    // cleared or gone.
    if (--ticks_til_check_chunk <= 0) {
        CalcChunk();
        if (!primary_target) ChooseTarget();
        ticks_til_check_chunk = max_ticks_til_check_chunk;
    }
    if (--ticks_til_change_dir <= 0) {
        ChangeDirection();
        ticks_til_change_dir = engine::Random::Range(min_ticks_til_change_dir, max_ticks_til_change_dir);
    }
    // This countdown runs only while the fighter wanders with a target, so time spent in an attack
    // does not count towards the next one.
    if (fighter_state == state::idle_wandering && primary_target) {
        if (--ticks_til_attack <= 0) {
            TryAttack();
            ticks_til_attack = engine::Random::Range(min_ticks_til_attack, max_ticks_til_attack);
        }
    }
    if (fighter_state == state::idle_wandering && in_view) Bounce();
}

// Each refusal here just spends the try; FixedUpdate restarts the countdown either way. A fighter
// targeting itself passes the state and distance tests, as it is wandering when this is called and
// its distance is 0.
void SimulatorFighter::TryAttack() {
    SimulatorFighter* other = primary_target.get();
    if (other == nullptr || other->fighter_state != state::idle_wandering) return;
    const bool teammate = other->team_id == team_id;
    // After A attacks B, A has lost the advantage and B holds it, so A waits here until B has
    // attacked. When neither or both hold it, whoever gets here first may begin.
    if (!teammate && !has_attack_advantage && other->has_attack_advantage) return;
    if (glm::distance(transform().position(), other->transform().position()) > kAttackReach) return;
    // A creature without a move for this kind of target does not attack it.
    if (other == this) {
        if (HasSelfCastMove()) BeginAttack(GetRandomSelfCastMove(), attack_style::self);
    } else if (teammate) {
        if (HasAllyCastMove()) BeginAttack(GetRandomAllyCastMove(), attack_style::vs_ally);
    } else if (HasAttackMove()) {
        BeginAttack(GetRandomAttackMove(), attack_style::vs_enemy);
    }
}

void SimulatorFighter::Bounce() {
    const SimulatorLogic* world = SimulatorLogic::Instance.get();
    engine::GameObject* lifted = bounce.get();
    if (world == nullptr || lifted == nullptr) return;
    // The phase stays below 1 and a full cycle takes ten steps. Height grows with the fighter: a
    // curve value of 1 at scale 0.5 gives 0.025 + 0.125 = 0.15.
    bounce_anm_progress += kBouncePerStep;
    if (bounce_anm_progress >= 1) bounce_anm_progress -= 1;
    const float c = world->fighter_bounce_y.Evaluate(bounce_anm_progress);
    lifted->transform().SetLocalPosition({0, c * 0.05f * scale + 0.25f * scale, 0});
}

// Below the attack limit the fighter looks for an enemy. At the limit it turns to a move on itself
// or a teammate, a coin toss deciding which is tried first, and falls back to an enemy when that
// yields no target.
void SimulatorFighter::ChooseTarget() {
    if (brain_n_attacks < max_brain_n_attacks) {
        ScanForEnemy();
    } else if (engine::Random::Range(0.0f, 1.0f) < 0.5f) {
        if (HasSelfCastMove()) SetPrimaryTarget(this);
        else if (HasAllyCastMove()) ScanForAlly();
    } else {
        if (HasAllyCastMove()) ScanForAlly();
        if (!primary_target && HasSelfCastMove()) SetPrimaryTarget(this);
    }
    if (!primary_target) ScanForEnemy();
}

void SimulatorFighter::ScanForEnemy() {
    // Without a move on enemies there is nothing to do to one.
    if (!HasAttackMove()) return;
    // Stores null when the scan finds nobody, which leaves ChooseTarget free to try again at the
    // next chunk check.
    SetPrimaryTarget(NearbyTarget(target_type_::enemy));
}

void SimulatorFighter::ScanForAlly() { SetPrimaryTarget(NearbyTarget(target_type_::ally)); }

// The own chunk is searched first, and anyone suitable there ends the search. A busy fighter in
// the same chunk is therefore chosen over a free one next door.
SimulatorFighter* SimulatorFighter::NearbyTarget(target_type_ scan_for) const {
    SimulatorFighter* found = SearchNearbyChunksForTarget(0, scan_for);
    return found ? found : SearchNearbyChunksForTarget(1, scan_for);
}

// Width 0 gives the fighter's own key and width 1 gives nine: from chunk (1, 0) they run from
// "0,-1" to "2,1". Keys off the floor are included, and the search skips them.
std::vector<std::string> SimulatorFighter::GetCheckCoords(int32_t width) const {
    std::vector<std::string> keys;
    for (int32_t x = curr_chunk_x - width; x <= curr_chunk_x + width; ++x) {
        for (int32_t z = curr_chunk_z - width; z <= curr_chunk_z + width; ++z) keys.push_back(SimulatorLogic::ChunkKey(x, z));
    }
    return keys;
}

bool SimulatorFighter::Suits(const SimulatorFighter& candidate, target_type_ scan_for) const {
    // The fighter is left out even when allies are wanted, because targeting itself goes through
    // SetPrimaryTarget(this). Dying fighters remain in their chunk's list for a while and must be
    // passed over.
    if (&candidate == this || candidate.fighter_state == state::DYING) return false;
    const bool same_team = candidate.team_id == team_id;
    return scan_for == target_type_::enemy ? !same_team : same_team;
}

SimulatorFighter* SimulatorFighter::SearchNearbyChunksForTarget(int32_t width, target_type_ scan_for) const {
    const SimulatorLogic* world = SimulatorLogic::Instance.get();
    if (world == nullptr) return nullptr;
    // Those in an attack are used only when nobody is wandering. TryAttack then holds off until
    // the chosen one wanders again.
    std::vector<SimulatorFighter*> free, busy;
    for (const std::string& key : GetCheckCoords(width)) {
        auto chunk = world->floor_chunks.find(key);
        if (chunk == world->floor_chunks.end() || !chunk->second) continue;
        for (const auto& held : chunk->second->fighters_within) {
            SimulatorFighter* candidate = held.get();
            if (candidate == nullptr || !Suits(*candidate, scan_for)) continue;
            (candidate->fighter_state == state::idle_wandering ? free : busy).push_back(candidate);
        }
    }
    return DrawFrom(free.empty() ? busy : free);
}

bool SimulatorFighter::HasSelfCastMove() const { return record_ && !record_->self_moves.empty(); }
bool SimulatorFighter::HasAllyCastMove() const { return record_ && !record_->ally_moves.empty(); }
bool SimulatorFighter::HasAttackMove() const { return record_ && !record_->attack_moves.empty(); }
int32_t SimulatorFighter::GetRandomSelfCastMove() const { return record_ ? DrawFrom(record_->self_moves) : -1; }
int32_t SimulatorFighter::GetRandomAllyCastMove() const { return record_ ? DrawFrom(record_->ally_moves) : -1; }
int32_t SimulatorFighter::GetRandomAttackMove() const { return record_ ? DrawFrom(record_->attack_moves) : -1; }

// With a target, the goal lies up to 2 units away from it on each axis, at most about 2.83 in all,
// which is inside the attack reach of 3.5. Without one it is a whole-numbered point on the home
// map. The fighter does not stop at the goal; it walks on until the next draw.
void SimulatorFighter::ChangeDirection() {
    glm::vec3 goal;
    if (const SimulatorFighter* other = primary_target.get()) {
        const float x = engine::Random::Range(-2.0f, 2.0f);
        const float z = engine::Random::Range(-2.0f, 2.0f);
        goal = other->transform().position() + glm::vec3(x, 0, z);
    } else {
        const float x = static_cast<float>(engine::Random::Range(0, SimulatorLogic::map_w_units));
        const float z = static_cast<float>(engine::Random::Range(0, SimulatorLogic::map_w_units));
        goal = {x, 0, z};
    }
    move_dir = Normalised(goal - transform().position());
    if (Fighter3D* view = fighter_3d.get())
        view->FlipGraphic(move_dir.x < 0 ? Fighter3D::orientation::left : Fighter3D::orientation::right);
}

// ---- Attacks -----------------------------------------------------------------

void SimulatorFighter::BeginAttack(int32_t chosen_move, attack_style style) {
    // The move, the view and the targets are checked before any state changes, so a failed start
    // leaves the fighter wandering.
    const FighterMove* move = record_ ? record_->GetMoveById(chosen_move) : nullptr;
    Fighter3D* view = fighter_3d.get();
    if (move == nullptr || view == nullptr) {
        engine::Debug::LogWarning("a fighter has no move " + std::to_string(chosen_move));
        return;
    }
    const std::vector<SimulatorFighter*> targets = AcquireAllTargets(*move, 0);
    if (targets.empty()) return;
    // Held as references, since a target can be destroyed while the animation plays.
    curr_attacking_targets.assign(targets.begin(), targets.end());
    fighter_state = state::attacking;
    has_attack_advantage = false;
    std::vector<Fighter3D*> views;
    // This loop follows the attacker's own state change on purpose of order: in a move on itself
    // the fighter ends up as being_attacked, and AttackComplete frees it through the target list.
    // Enemies gain the advantage that the attacker has just given up.
    for (SimulatorFighter* attacked : targets) {
        attacked->fighter_state = state::being_attacked;
        if (style == attack_style::vs_enemy) attacked->has_attack_advantage = true;
        views.push_back(attacked->fighter_3d.get());
    }
    // The move, the applicator index and the callbacks are in place before the animation starts,
    // because HitEnemy and RequestNewTargets read the first two back from the view.
    view->move = move;
    view->curr_playing_applicator = 0;
    view->on_all_attacks_complete = [this] { AttackComplete(); };
    view->on_needs_new_targets = [this] { RequestNewTargets(); };
    view->on_hit_enemy = [this] { HitEnemy(); };
    view->BeginAttackAnimation(views);
}

// Returns one target at most, also for the kinds that name a group. The primary target is used if
// it fits the wanted kind; otherwise one is drawn nearby. An empty list means a missing
// applicator, an unknown kind or nobody found.
std::vector<SimulatorFighter*> SimulatorFighter::AcquireAllTargets(const FighterMove& move, int32_t applicator_id) const {
    const FighterApplicator* applicator = move.Applicator(applicator_id);
    if (applicator == nullptr) return {};
    const target wanted = applicator->apply_target_;
    if (SimulatorFighter* primary = primary_target.get()) {
        const bool teammate = primary->team_id == team_id;
        if ((wanted == target::ally && teammate) || (wanted == target::enemy && !teammate) ||
            (wanted == target::self && primary == this)) {
            return {primary};
        }
    }
    SimulatorFighter* found = nullptr;
    switch (wanted) {
        case target::enemy:
        case target::all_enemies:
        case target::everyone: found = NearbyTarget(target_type_::enemy); break;
        case target::ally:
        case target::all_allies: found = NearbyTarget(target_type_::ally); break;
        case target::self: found = const_cast<SimulatorFighter*>(this); break;
        case target::unknown: break;
    }
    if (found == nullptr) return {};
    return {found};
}

const FighterMove* SimulatorFighter::PlayingMove() const {
    const Fighter3D* view = fighter_3d.get();
    return view ? view->move : nullptr;
}

void SimulatorFighter::HitEnemy() {
    const Fighter3D* view = fighter_3d.get();
    // PlayingMove gives null without a view, so testing move also covers the use of view on the
    // next line.
    const FighterMove* move = PlayingMove();
    const FighterApplicator* applicator = move ? move->Applicator(view->curr_playing_applicator) : nullptr;
    const FighterEffect* effect = applicator ? move->EffectOf(*applicator) : nullptr;
    if (effect == nullptr) {
        engine::Debug::LogWarning("the move \"" + (move ? move->move_name : std::string()) +
                                  "\" applies an effect it does not describe: nothing is applied");
        return;
    }
    for (const FighterSubeffect& subeffect : effect->effects_) {
        if (subeffect.type == FighterSubeffect::sub_effect_type::unknown)
            engine::Debug::Log("unknown-'" + subeffect.DEBUG_typeStr + "'");
    }
}

// Continues the move with a target for the applicator the view has reached. If the primary target
// is gone or nobody fits, the attack ends here, so the fighters involved are not left waiting.
void SimulatorFighter::RequestNewTargets() {
    Fighter3D* view = fighter_3d.get();
    const FighterMove* move = PlayingMove();
    if (view && move && primary_target) {
        const std::vector<SimulatorFighter*> next = AcquireAllTargets(*move, view->curr_playing_applicator);
        if (!next.empty()) {
            view->BeginAttackAnimation({next.front()->fighter_3d.get()});
            return;
        }
    }
    AttackComplete();
}

void SimulatorFighter::AttackComplete() {
    // A target on the own team, the fighter itself included, resets the count. With the limit of
    // 2, a first attack on an enemy keeps the target and a second drops it, so the next
    // ChooseTarget turns to self and ally moves.
    if (primary_target_team_ == team_id) {
        brain_n_attacks = 0;
        SetPrimaryTarget(nullptr);
    } else if (++brain_n_attacks >= max_brain_n_attacks) {
        SetPrimaryTarget(nullptr);
    }
    for (const auto& held : curr_attacking_targets) {
        SimulatorFighter* attacked = held.get();
        // The state is checked first so that a target that began dying during the attack is not
        // set wandering again. The same holds for the attacker below.
        if (attacked && attacked->fighter_state == state::being_attacked) attacked->fighter_state = state::idle_wandering;
    }
    if (fighter_state == state::attacking) fighter_state = state::idle_wandering;
}

// ---- Death -------------------------------------------------------------------

void SimulatorFighter::Die() {
    // A second call is ignored; otherwise two routines would run and the team's counts would drop
    // twice for one fighter.
    if (fighter_state == state::DYING) return;
    fighter_state = state::DYING;
    StartRoutine(DelayedDie());
}

engine::Routine SimulatorFighter::DelayedDie() {
    co_await engine::Wait(kDieSeconds);
    if (SimulatorFloorChunk* chunk = chunk_within.get()) chunk->Remove(*this);
    // Copied out before the destroy, so that the lines after it need no member of the fighter.
    const int32_t team = team_id;
    engine::Destroy(gameObject());
    SimulatorLogic* world = SimulatorLogic::Instance.get();
    if (world == nullptr) co_return;
    int32_t* remains = world->RemainsOf(team);
    int32_t* spawned = world->SpawnedOf(team);
    // The counts drop before the redraw and the spawn attempt, so both work with the numbers after
    // this death.
    if (remains && spawned) {
        --*remains;
        --*spawned;
    }
    world->RedrawCounts();
    world->TrySpawn(team, true);
    world->TryAdjustVirtualMapSize();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::SimulatorFighter);
