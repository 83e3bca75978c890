// The move text's presentation keys (battle/rules/MovePresentation) resolved
// against the shared catalogues of BattleSharedView.
#include "battle/BattleController.h"

#include "battle/rules/MovePresentation.h"

namespace zorbel {
namespace {

// The lookups need a catalogue even before the shared services exist.
class EmptyCatalogue : public MoveCatalogue {
public:
    // Each question gets the answer that a missing entry would give.
    bool HasIntroAnimation(std::string_view) const override { return false; }
    bool HasAttackAnimation(std::string_view) const override { return false; }
    std::optional<engine::Color> FindParticleColor(std::string_view) const override { return std::nullopt; }
};

// The instance is read on each call, so the real catalogue takes over as soon as it exists. The
// empty one is a function static and lives until the program ends, which keeps the returned
// reference valid. The cast gives both branches a common type, as the two classes are siblings
// under MoveCatalogue.
const MoveCatalogue& Catalogue() {
    static const EmptyCatalogue empty;
    const BattleSharedView* shared = BattleSharedView::Instance.get();
    return shared ? static_cast<const MoveCatalogue&>(*shared) : empty;
}

}  // namespace

// The free function chooses a name from the move text, and the shared view turns that name into a
// clip. No name, no shared view or an unknown name all give nullopt. The zorbel:: prefix is needed
// because the member hides the free function of the same name.
std::optional<MoveIntro> BattleController::GetAlphaSegmentFromMove(const MoveText& move_data, int32_t applicator_id) {
    const auto name = zorbel::GetAlphaSegmentFromMove(move_data, applicator_id, Catalogue());
    const BattleSharedView* shared = BattleSharedView::Instance.get();
    const MoveIntro* intro = name && shared ? shared->FindIntroAnimation(*name) : nullptr;
    // The entry is copied out, so the caller holds no pointer into the catalogue.
    return intro ? std::optional<MoveIntro>(*intro) : std::nullopt;
}

// Works like the intro lookup. With nullopt, PlayAnimationDelayedRoutine strikes without a clip.
std::optional<AttackAnimationDefine> BattleController::GetBetaSegmentFromMove(const MoveText& move_data,
                                                                              int32_t applicator_id) {
    const auto name = zorbel::GetBetaSegmentFromMove(move_data, applicator_id, Catalogue());
    const BattleSharedView* shared = BattleSharedView::Instance.get();
    const AttackAnimationDefine* attack = name && shared ? shared->FindAttackAnimation(*name) : nullptr;
    return attack ? std::optional<AttackAnimationDefine>(*attack) : std::nullopt;
}

engine::Color BattleController::GetParticleColorFromMove(const MoveText& move_data, const std::string& effect_name,
                                                         bool first_loop) {
    return zorbel::GetParticleColorFromMove(move_data, effect_name, first_loop, Catalogue());
}

BattleSharedView::particle_symbol BattleController::GetParticleSymbolFromMove(const MoveText& move_data,
                                                                              const std::string& effect_name,
                                                                              bool first_loop) {
    const auto name = zorbel::GetParticleSymbolFromMove(move_data, effect_name, first_loop);
    const BattleSharedView* shared = BattleSharedView::Instance.get();
    if (shared == nullptr) return {};
    // A name is passed on even when no symbol may match it; the first symbol in the list serves
    // only moves that name none.
    if (name) return shared->GetParticleSymbolByName(*name);
    return shared->particle_symbols_.empty() ? BattleSharedView::particle_symbol{} : shared->particle_symbols_.front();
}

// Follows the same steps as the symbol lookup, with a null template where that one gives an empty
// symbol.
std::shared_ptr<const engine::ObjectTemplate> BattleController::GetParticleEmissionStyleFromMove(
    const MoveText& move_data, const std::string& effect_name, bool first_loop) {
    const auto name = zorbel::GetParticleEmissionStyleFromMove(move_data, effect_name, first_loop);
    const BattleSharedView* shared = BattleSharedView::Instance.get();
    if (shared == nullptr) return nullptr;
    if (name) return shared->GetParticleEmissionStyleByName(*name);
    return shared->particle_emitter_templates.empty() ? nullptr : shared->particle_emitter_templates.front();
}

std::string BattleController::GetParticleSoundFromMove(const MoveText& move_data, const std::string& effect_name,
                                                       bool first_loop) {
    return zorbel::GetParticleSoundFromMove(move_data, effect_name, first_loop);
}

// An empty result is allowed and makes PlayAnimationDelayedRoutine play no sound with the intro.
std::string BattleController::GetAlphaSoundFromMove(const MoveText& move_data, int32_t applicator_id) {
    return zorbel::GetAlphaSoundFromMove(move_data, applicator_id);
}

// When this is false, PlayNextApplicator stores a clear colour, which the animation takes as
// leaving the caster's colour alone.
bool BattleController::CasterShouldChangeColor(const MoveText& move_data, int32_t applicator_id) {
    return zorbel::CasterShouldChangeColor(move_data, applicator_id);
}

// Reads curr_applicator, so that has to be set first. Clear stands for having no colour.
engine::Color BattleController::GetColorFromUpcomingParticle() const {
    return curr_applicator ? zorbel::GetColorFromUpcomingParticle(*curr_applicator, Catalogue()) : engine::Color::clear();
}

}  // namespace zorbel
