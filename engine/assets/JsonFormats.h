#pragma once
// How graphics values are written in scenes, templates and clips:
//   colour: an HTML colour text ("#RRGGBB", "#RGBA", "red") or [r, g, b(, a)] in 0..1.
#include "engine/graphics/Color.h"

#include <nlohmann/json.hpp>

namespace engine {

void from_json(const nlohmann::json& value, Color& color);
void to_json(nlohmann::json& value, const Color& color);

}  // namespace engine
