/*
 * Answers three display questions about a shiny text: its odds number, its odds sentence and its
 * material. Each answer starts from the ShinyKindOf entry, and the sentence builds on the number.
 */
#include "framework/ShinyLook.h"

#include "battle/rules/ShinyKind.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "framework/LogError.h"
#include "framework/TranslationControl.h"

namespace zorbel {

std::optional<int32_t> OddsNumber(std::string_view shiny_str, int32_t stars) {
    const ShinyKind& kind = ShinyKindOf(shiny_str);
    if (kind.kind == draw_type::regular) return std::nullopt;
    const ShinyOdds& odds = kind.odds;
    // The table counts stars without the kind's bonus. With a bonus of 1, per_star 10 and less 5,
    // 6 shown stars give 10 * 5 - 5 = 45, provided from_stars is at most 5.
    const int32_t s = stars - kind.star_bonus;
    return s < odds.from_stars ? odds.best : odds.per_star * s - odds.less;
}

std::string GetOddsString(std::string_view shiny_str, int32_t stars, bool add_plus) {
    const std::optional<int32_t> n = OddsNumber(shiny_str, stars);
    if (!n) return "???";
    std::string text = TranslatedShiny("1 in 100");
    // A translation that lacks the digits "100" is returned without the number.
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
