#pragma once
// How graphics values are written in scenes, templates and clips:
//   colour: an HTML colour text ("#RRGGBB", "#RGBA", "red") or [r, g, b(, a)] in 0..1.
#include "engine/graphics/Color.h"

#include <nlohmann/json.hpp>
