#pragma once
// How a downloaded result becomes the creature on show: the shiny bonus and
// name label, and the bookkeeping keys every creature carries. Plain rules;
// the hub's Inject calls them with its state and translations.
#include "battle/rules/CreatureStats.h"
#include "battle/rules/ShinyKind.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorbel {

struct ResultInjection {
    draw_type kind = draw_type::regular;
    // The kind's translated label ("Golden" in the player's language); unused for regular.
    std::string label;
    std::string date_saved;  // the local date and time in the device culture's general form
    std::string animal_a;    // the picks, in pick order
    std::string animal_b;
};

// A shiny result gets "Shiny", its bonus on "Stars" and " (label)" after its
// name; then each bookkeeping key that is missing is added at the end, in the
// order "Date Saved", "animal_a", "animal_b", "level", "curr_exp", "next_exp".
// Keys the stats text carries are never overwritten. Fails, changing
// nothing, when "Stars" is not a whole number.
engine::Status InjectResultStats(CreatureStats& stats, const ResultInjection& injection);

// A number of the creature's stats, or `fallback` when the key is missing;
// one that does not parse gives `fallback` too, logged when `log_bad`.
int32_t StatNumber(const CreatureStats& stats, const char* key, int32_t fallback, bool log_bad);

// The name as the journal lists it: one trailing bracketed group (with the
// white space before it) removed.
std::string JournalName(std::string_view name);

}  // namespace zorbel
