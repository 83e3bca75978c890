#include "core/ShinyDraw.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "framework/LogError.h"
#include "framework/TranslationControl.h"

namespace zorbel {

double GoldenChance(int32_t start_stars) {
    if (start_stars <= 6) return 0.05;
    return 1.0 / (5.0 * start_stars - 10.0);
}

draw_type DrawCard(int32_t start_stars, const std::function<double()>& uniform) {
    return uniform() < GoldenChance(start_stars) ? draw_type::golden : draw_type::regular;
}

draw_type DrawShinyKind(const ShinyDrawCounts& counts, int32_t start_stars, const std::function<double()>& uniform) {
    if (counts.total_breeds < 4) return draw_type::regular;
    if (counts.got_first_shiny != 0) return DrawCard(start_stars, uniform);
    return counts.total_breeds == counts.when_get_first_shiny ? draw_type::golden : draw_type::regular;
}

std::string_view ShinyWord(draw_type kind) { return ShinyKindOf(kind).shown_word; }

std::optional<int32_t> OddsNumber(std::string_view shiny_str, int32_t stars) {
    const ShinyKind& kind = ShinyKindOf(shiny_str);
    if (kind.kind == draw_type::regular) return std::nullopt;
    const ShinyOdds& odds = kind.odds;
    const int32_t s = stars - kind.star_bonus;
    return s < odds.from_stars ? odds.best : odds.per_star * s - odds.less;
}

std::string GetOddsString(std::string_view shiny_str, int32_t stars, bool add_plus) {
    const std::optional<int32_t> n = OddsNumber(shiny_str, stars);
    if (!n) return "???";
    std::string text = TranslatedShiny("1 in 100");
    const size_t at = text.find("100");
    const std::string number = std::to_string(*n) + (add_plus ? "+" : "");
    if (at != std::string::npos) text.replace(at, 3, number);
    return text;
}

std::shared_ptr<const engine::Material> ShinyToMaterial(std::string_view shiny_str, bool arena) {
    const ShinyKind& kind = ShinyKindOf(shiny_str);
    const std::string key(arena ? kind.arena_material : kind.material);
    if (key.empty()) return nullptr;
    engine::AssetStore* store = engine::AssetStore::Current();
    if (store == nullptr) return nullptr;
    auto loaded = store->LoadNow<engine::Material>(key);
    if (!loaded) {
        LogError("ERROR - no shiny material " + key + ": " + loaded.error().message);
        return nullptr;
    }
    return *loaded;
}

}  // namespace zorbel
