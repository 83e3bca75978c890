#pragma once
// How a move looks and sounds, read from its text: per applicator an intro and
// an attack animation, an intro sound and a caster tint; per effect a particle
// colour, symbol, emitter and sound. Every lookup has a fixed fallback, so a
// move with a missing or misspelled key still plays. The screens own the
// catalogues; these lookups return names, which the screens resolve.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "battle/rules/Applicator.h"
#include "battle/rules/MoveText.h"
#include "engine/graphics/Color.h"

namespace zorbel {

// The shared battle catalogues as far as the lookups need them.
class MoveCatalogue {
public:
    virtual ~MoveCatalogue() = default;
    virtual bool HasIntroAnimation(std::string_view animation_name) const = 0;
    virtual bool HasAttackAnimation(std::string_view animation_name) const = 0;
    virtual std::optional<engine::Color> FindParticleColor(std::string_view colour_name) const = 0;
};

// The intro animation's name, or none (no key, "None"/"none", or not in the catalogue).
std::optional<std::string> GetAlphaSegmentFromMove(const MoveText& move_data, int32_t applicator_id,
                                                   const MoveCatalogue& catalogue);
// The attack animation's name, or none.
std::optional<std::string> GetBetaSegmentFromMove(const MoveText& move_data, int32_t applicator_id,
                                                  const MoveCatalogue& catalogue);
// "Intros/" + the sound name, or empty for none.
std::string GetAlphaSoundFromMove(const MoveText& move_data, int32_t applicator_id);
bool CasterShouldChangeColor(const MoveText& move_data, int32_t applicator_id);

// The particle colour of the applicator being played (its countdown or trap
// name first); transparent black when there is none.
engine::Color GetColorFromUpcomingParticle(const Applicator& curr_applicator, const MoveCatalogue& catalogue);
engine::Color GetParticleColorFromMove(const MoveText& move_data, std::string_view effect_name, bool first_loop,
                                   const MoveCatalogue& catalogue);
// The symbol's name, or none for the first symbol of the catalogue.
std::optional<std::string> GetParticleSymbolFromMove(const MoveText& move_data, std::string_view effect_name, bool first_loop);
// The emitter template's name, or none for the first template of the catalogue.
std::optional<std::string> GetParticleEmissionStyleFromMove(const MoveText& move_data, std::string_view effect_name,
                                                            bool first_loop);
// The sound's name, or empty for none.
std::string GetParticleSoundFromMove(const MoveText& move_data, std::string_view effect_name, bool first_loop);

}  // namespace zorbel
