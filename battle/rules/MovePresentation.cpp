/*
 * Finds the names of a move's animations, sounds and particles by composing keys and looking them
 * up in the move text. Applicator lookups use "Applicator" plus the id, and effect lookups use the
 * effect name, falling back to the bare name when first_loop is set. Animations and colours are
 * checked against the catalogue, while sounds, symbols and emitters are returned as written.
 * Failures give an empty result or a clear colour, and nearly all of them are logged.
 */
#include "battle/rules/MovePresentation.h"

#include "battle/rules/RulesLog.h"

namespace zorbel {
namespace {

// Just these two spellings count; "NONE" or a padded "none" is treated as a real name.
bool IsNone(std::string_view value) { return value == "None" || value == "none"; }

// For id 0 and field "AlphaSound" the key is "Applicator0|AlphaSound".
std::string ApplicatorKey(int32_t applicator_id, std::string_view field) {
    return "Applicator" + std::to_string(applicator_id) + "|" + std::string(field);
}

// An animation named by an applicator key, checked against its catalogue.
std::optional<std::string> Segment(const MoveText& move_data, int32_t applicator_id, std::string_view field,
                                   bool (MoveCatalogue::*has)(std::string_view) const, const MoveCatalogue& catalogue) {
    // The three ways to end up without an animation differ in the log: a missing key and an
    // unknown name are reported, a written "None" is a valid choice and stays silent.
    const std::string key = ApplicatorKey(applicator_id, field);
    const std::string* value = move_data.Find(key);
    if (!value) {
        RulesLog("ERROR - no entry for '" + key + "'");
        return std::nullopt;
    }
    if (IsNone(*value)) return std::nullopt;
    // The member pointer picks the catalogue to ask, so intro and attack animations share this one
    // routine.
    if (!(catalogue.*has)(*value)) {
        RulesLog("ERROR - could not find " + std::string(field) + " called '" + *value + "'");
        return std::nullopt;
    }
    return *value;
}

// The value of E + "|" + field, first under the name asked for and, on the
// first loop, once more under the bare name. Logs when both are missing.
const std::string* EffectValue(const MoveText& move_data, std::string_view effect_name, bool first_loop,
                               std::string_view field) {
    // For "BiteTimeup" and "ParticleSound" this tries "BiteTimeup|ParticleSound", then
    // "Bite|ParticleSound". Clearing first_loop ends the search after the second try, and only
    // that last key is logged. The returned pointer refers into move_data and must not outlive it.
    std::string name(effect_name);
    for (;;) {
        const std::string key = name + "|" + std::string(field);
        if (const std::string* value = move_data.Find(key)) return value;
        if (!first_loop) {
            RulesLog("ERROR - no entry for '" + key + "'");
            return nullptr;
        }
        name = BareEffectName(name);
        first_loop = false;
    }
}

}  // namespace

std::optional<std::string> GetAlphaSegmentFromMove(const MoveText& move_data, int32_t applicator_id,
                                                   const MoveCatalogue& catalogue) {
    return Segment(move_data, applicator_id, "AlphaSegment", &MoveCatalogue::HasIntroAnimation, catalogue);
}

std::optional<std::string> GetBetaSegmentFromMove(const MoveText& move_data, int32_t applicator_id,
                                                  const MoveCatalogue& catalogue) {
    return Segment(move_data, applicator_id, "BetaSegment", &MoveCatalogue::HasAttackAnimation, catalogue);
}

std::string GetAlphaSoundFromMove(const MoveText& move_data, int32_t applicator_id) {
    const std::string key = ApplicatorKey(applicator_id, "AlphaSound");
    const std::string* value = move_data.Find(key);
    if (!value) {
        RulesLog("ERROR - no entry for '" + key + "'");
        return {};
    }
    // The name isn't checked against the catalogue here, so a misspelled sound is passed on with
    // its "Intros/" prefix.
    return IsNone(*value) ? std::string() : "Intros/" + *value;
}

bool CasterShouldChangeColor(const MoveText& move_data, int32_t applicator_id) {
    const std::string* value = move_data.Find(ApplicatorKey(applicator_id, "CasterColorChange"));
    // The value is only a switch: whatever is written other than "None" or "none" turns the tint
    // on. A missing key means no tint and isn't logged.
    return value && !IsNone(*value);
}

engine::Color GetColorFromUpcomingParticle(const Applicator& curr_applicator, const MoveCatalogue& catalogue) {
    std::string name = curr_applicator.effect_apply;
    // The suffix lets a countdown or trap have a colour of its own. A trap "Bite" asks for
    // "BiteActivated|ParticleColor" first and then for "Bite|ParticleColor".
    if (curr_applicator.applicator_style_ == Applicator::applicator_style::apply_delay) name += "Timeup";
    if (curr_applicator.applicator_style_ == Applicator::applicator_style::apply_trap) name += "Activated";
    return GetParticleColorFromMove(*curr_applicator.move_data, name, true, catalogue);
}

engine::Color GetParticleColorFromMove(const MoveText& move_data, std::string_view effect_name, bool first_loop,
                                   const MoveCatalogue& catalogue) {
    const std::string key = std::string(effect_name) + "|ParticleColor";
    const std::string* value = move_data.Find(key);
    if (value) {
        // Unlike EffectValue, an unknown colour name also leads to the bare name, not just a
        // missing key. That is why this lookup has its own code.
        if (const auto colour = catalogue.FindParticleColor(*value)) return *colour;
    }
    // Passing false limits the recursion to one further call, so the errors below speak of the
    // last name tried.
    if (first_loop) return GetParticleColorFromMove(move_data, BareEffectName(effect_name), false, catalogue);
    if (value) {
        RulesLog("ERROR - could not find ParticleColor called '" + *value + "'");
    } else {
        RulesLog("ERROR - no entry for '" + key + "'");
    }
    return engine::Color::clear();
}

std::optional<std::string> GetParticleSymbolFromMove(const MoveText& move_data, std::string_view effect_name, bool first_loop) {
    // The written text is returned unchecked, and "None" gets no special treatment here.
    const std::string* value = EffectValue(move_data, effect_name, first_loop, "ParticleSymbol");
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> GetParticleEmissionStyleFromMove(const MoveText& move_data, std::string_view effect_name,
                                                            bool first_loop) {
    const std::string* value = EffectValue(move_data, effect_name, first_loop, "ParticleEmissionStyle");
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string GetParticleSoundFromMove(const MoveText& move_data, std::string_view effect_name, bool first_loop) {
    const std::string* value = EffectValue(move_data, effect_name, first_loop, "ParticleSound");
    // A missing key and a value written as empty give the same result; only the missing key is
    // logged.
    return value ? *value : std::string();
}

}  // namespace zorbel
