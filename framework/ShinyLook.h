#pragma once
// How a shiny kind shows wherever a creature is drawn: its display material
// and the odds text of its rarity. The kinds are the table of
// battle/rules/ShinyKind.h; the draw that picks one is core/ShinyDraw.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Material;
}

namespace zorbel {

// N of the odds text "1 in N" for a creature shown with `stars` (bonus
// included); nothing for a text that names no shiny kind.
std::optional<int32_t> OddsNumber(std::string_view shiny_str, int32_t stars);

// "1 in N" (translated) for a creature of that kind shown with `stars`, "N+"
// when `add_plus`; "???" for no kind.
std::string GetOddsString(std::string_view shiny_str, int32_t stars, bool add_plus);

// The display material of a shiny kind ("golden", "diamond", "iridescent"),
// the arena's 3D variant when `arena`; null (drawn plainly) for any other text.
std::shared_ptr<const engine::Material> ShinyToMaterial(std::string_view shiny_str, bool arena);

}  // namespace zorbel
