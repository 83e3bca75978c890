#pragma once
// How graphics values are written in scenes, templates and clips:
//   colour: an HTML colour text ("#RRGGBB", "#RGBA", "red") or [r, g, b(, a)] in 0..1.
//   curve: a list of keys, each [time, value] or [time, value, in, out].
//   gradient: {"colorKeys": [[t, colour]], "alphaKeys": [[t, alpha]], "mode": "Blend"|"Fixed"}.
//   argument of a call by name (button calls, clip events): true/false, 3 (an
//   int), 3.0 (a float) or a text; absent or null calls without one.
#include "engine/core/Result.h"
#include "engine/graphics/AnimationCurve.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Gradient.h"
#include "engine/scene/Reflection.h"

#include <nlohmann/json.hpp>

namespace engine {

Result<MessageArg> MessageArgFromJson(const nlohmann::json& value);

// A curve key: [time, value] or [time, value, inTangent, outTangent], finite.
Result<Keyframe> KeyframeFromJson(const nlohmann::json& key);

}  // namespace engine
