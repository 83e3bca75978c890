#pragma once
// An authored clip: a length, property curves addressed by child path,
// component type and field, and timed events that call a method by name.
// Stored as JSON in the pack:
//
//   {"length": 1.0, "wrapMode": "Loop",
//    "curves": [{"path": "Header/Text", "type": "RectTransform", "property": "anchoredPosition.y",
//                "keys": [[0, 0], [1, 120]]},
//               {"path": "", "type": "CanvasGroup", "property": "alpha", "keys": [[0, 0, 0, 2], [0.5, 1]]},
//               {"path": "overlay", "type": "GameObject", "property": "active", "keys": [[0, 0], [0.2, 1]]}],
//    "events": [{"time": 0.5, "function": "ShowStars", "argument": 3}]}
//
// A key is [time, value] or [time, value, inTangent, outTangent]. "path" ""
// is the animated object itself. Properties: "active" of "GameObject";
// "localEulerAngles.x|y|z" of a transform; otherwise any serialised field of
// the component, with ".x" .. ".w" for vectors and ".r" .. ".a" for colours.
// A bool or int field takes the curve's value rounded (above 0.5 is true).
#include "engine/core/Result.h"
#include "engine/graphics/AnimationCurve.h"
#include "engine/scene/Reflection.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WrapMode { Once = 0, Loop = 1 };

struct CurveBinding {
    std::string path;
    std::string type;
    std::string property;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    MessageArg argument;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<CurveBinding> curves;
    std::vector<AnimationEvent> events;  // ordered by time

    // `name` names the clip unless the JSON gives one.
    static Result<AnimationClip> FromJson(std::string_view text, std::string name);
};

}  // namespace engine
