#include "core/ShinyDraw.h"

#include "core/LogError.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"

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

std::string_view ShinyText(draw_type kind) {
    switch (kind) {
        case draw_type::golden: return "golden";
        case draw_type::diamond: return "diamond";
        case draw_type::iridescent: return "iridescent";
        case draw_type::regular: break;
    }
    return "";
}

std::string_view ShinyWord(draw_type kind) {
    switch (kind) {
        case draw_type::golden: return "GOLDEN";
        case draw_type::diamond: return "DIAMOND";
        case draw_type::iridescent: return "IRIDESCENT";
        case draw_type::regular: break;
    }
    return "";
}

int32_t ShinyBonus(draw_type kind) {
    switch (kind) {
        case draw_type::golden: return 3;
        case draw_type::diamond: return 5;
        case draw_type::iridescent: return 7;
        case draw_type::regular: break;
    }
    return 0;
}

std::optional<int32_t> OddsNumber(std::string_view shiny_str, int32_t stars) {
    if (shiny_str == "golden") {
        const int32_t s = stars - 3;
        return s < 7 ? 20 : 5 * s - 10;
    }
    if (shiny_str == "diamond") {
        const int32_t s = stars - 5;
        return s < 7 ? 50 : 25 * s - 100;
    }
    if (shiny_str == "iridescent") {
        const int32_t s = stars - 7;
        return s < 7 ? 200 : 200 * s - 1000;
    }
    return std::nullopt;
}

std::shared_ptr<const engine::Material> ShinyToMaterial(std::string_view shiny_str, bool arena) {
    if (shiny_str != "golden" && shiny_str != "diamond" && shiny_str != "iridescent") return nullptr;
    engine::AssetStore* store = engine::AssetStore::Current();
    if (store == nullptr) return nullptr;
    const std::string key = "Assets/Materials/Shiny/" + std::string(shiny_str) + (arena ? " arena" : "") + ".mat.json";
    auto loaded = store->LoadNow<engine::Material>(key);
    if (!loaded) {
        LogError("ERROR - no shiny material " + key + ": " + loaded.error().message);
        return nullptr;
    }
    return *loaded;
}

}  // namespace zorbel
