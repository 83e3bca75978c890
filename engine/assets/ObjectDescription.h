#pragma once
// Templates and scenes as stored: JSON trees of objects with their components
// and field values. A template is one object; a scene is {"objects": [...]}.
//
//   {"name": "Popup", "active": true,
//    "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//             "anchoredPosition": [0, 0], "sizeDelta": [800, 400]},
//    "components": [{"type": "Text", "text": "Hello", "fontSize": 40}],
//    "children": [...]}
//
// "transform" ({"position", "rotation" (Euler degrees), "scale"}) in place of
// "rect" makes a plain object. Field values that point at an object name its
// path from the file's top ({"object": "Popup/Header"}, with "component": "Text"
// for a component); asset references name a key ({"asset": "Assets/..."}).
#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ComponentDescription {
    std::string type;
    nlohmann::json fields;  // every member but "type"
};

struct ObjectDescription {
    std::string name;
    bool active = true;
    bool has_rect = false;
    nlohmann::json layout;  // the "rect" or "transform" member, or null
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

// One object tree (a template).
Result<ObjectDescription> ParseObjectDescription(std::string_view json_text);
// The top objects of a scene, in order.
Result<std::vector<ObjectDescription>> ParseSceneDescription(std::string_view json_text);

}  // namespace engine
