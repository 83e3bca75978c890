/*
 * Completes a creature's stats after a result arrives and reads single values back out of them.
 * InjectResultStats parses the stars before it writes anything, then applies the shiny changes,
 * then fills in missing keys, whose defaults StatNumber can later parse.
 */
#include "core/ResultStats.h"

#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "framework/LogError.h"


namespace zorbel {

engine::Status InjectResultStats(CreatureStats& stats, const ResultInjection& injection) {
    const std::string stars_text = stats.Get("Stars");
    const std::optional<int32_t> stars = engine::ParseInt32(stars_text);
    if (!stars) return engine::Error{"Stars is not a whole number: '" + stars_text + "'"};
    if (injection.kind != draw_type::regular) {
        const ShinyKind& kind = ShinyKindOf(injection.kind);
        stats.Set("Shiny", std::string(kind.word));
        // A "Stars" of 3 with a bonus of 2 is stored as "5". Calling this again on the same stats
        // would add the bonus and the label a second time.
        stats.Set("Stars", std::to_string(*stars + kind.star_bonus));
        if (!injection.label.empty()) stats.Set("Name", stats.Get("Name") + " (" + injection.label + ")");
    }
    stats.TryAdd("Date Saved", injection.date_saved);
    stats.TryAdd("animal_a", injection.animal_a);
    stats.TryAdd("animal_b", injection.animal_b);
    stats.TryAdd("level", "1");
    stats.TryAdd("curr_exp", "0");
    stats.TryAdd("next_exp", "5");
    return {};
}

std::string JournalName(std::string_view name) {
    if (!name.ends_with(')')) return std::string(name);
    // The group is the leftmost "(" after which no ")" comes before the last one.
    const size_t inner_close = name.size() < 2 ? std::string_view::npos : name.rfind(')', name.size() - 2);
    // "Lion (x) (Golden)" becomes "Lion (x)", as the search starts after the inner ")". In "A (b
    // (c))" no "(" follows the inner ")", so the name is kept whole.
    const size_t open = name.find('(', inner_close == std::string_view::npos ? 0 : inner_close + 1);
    if (open == std::string_view::npos) return std::string(name);
    return std::string(engine::TrimEnd(name.substr(0, open)));
}

int32_t StatNumber(const CreatureStats& stats, const char* key, int32_t fallback, bool log_bad) {
    const std::string* text = stats.Find(key);
    if (!text) return fallback;
    if (const auto number = engine::ParseInt32(*text)) return *number;
    if (log_bad) LogError("ERROR: the creature's " + std::string(key) + " is not a number: '" + *text + "'");
    return fallback;
}

}  // namespace zorbel
