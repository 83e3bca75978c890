/*
 * Parses JSON text into plain ObjectDescription trees and creates no game objects. ParseObject
 * checks one node, then ParseComponents and ParseChildren fill in its lists, with ParseChildren
 * calling ParseObject again for each child. The first error ends the whole parse, and the path of
 * names passed down the tree tells where it lies.
 */
#include "engine/assets/ObjectDescription.h"

namespace engine {
namespace {

using nlohmann::json;

// Object trees come from files that people edit; a deep tree is a mistake, and
// a bound keeps a hostile one from exhausting the stack.
constexpr int kMaxDepth = 64;

// Declared ahead because ParseChildren and ParseObject call each other.
Result<ObjectDescription> ParseObject(const json& node, const std::string& parent_path, int depth);

Status ParseComponents(const json& node, const std::string& path, ObjectDescription& out) {
    auto it = node.find("components");
    if (it == node.end()) return {};
    if (!it->is_array()) return Error{path + ": \"components\" is not a list"};
    for (const json& entry : *it) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            return Error{path + ": a component without a \"type\" name"};
        }
        ComponentDescription component{entry["type"].get<std::string>(), entry};
        // The entry was copied whole; without "type", what remains is just the component's own
        // fields.
        component.fields.erase("type");
        out.components.push_back(std::move(component));
    }
    return {};
}

Status ParseChildren(const json& node, const std::string& path, int depth, ObjectDescription& out) {
    auto it = node.find("children");
    if (it == node.end()) return {};
    if (!it->is_array()) return Error{path + ": \"children\" is not a list"};
    for (const json& child : *it) {
        ZORBEL_TRY_ASSIGN(auto parsed, ParseObject(child, path, depth + 1));
        out.children.push_back(std::move(parsed));
    }
    return {};
}

Result<ObjectDescription> ParseObject(const json& node, const std::string& parent_path, int depth) {
    // Roots have depth 0, so 65 levels pass and the next is refused. The parent's path is used
    // because this node's name is not read yet.
    if (depth > kMaxDepth) return Error{parent_path + ": objects nested too deep"};
    if (!node.is_object()) return Error{parent_path + ": an object entry is not a JSON object"};
    auto name = node.find("name");
    if (name == node.end() || !name->is_string()) return Error{parent_path + ": an object without a \"name\""};
    ObjectDescription out;
    out.name = name->get<std::string>();
    // A child "Play" of the root "Menu" reports its errors as "Menu/Play".
    const std::string path = parent_path.empty() ? out.name : parent_path + "/" + out.name;
    if (auto active = node.find("active"); active != node.end()) {
        if (!active->is_boolean()) return Error{path + ": \"active\" is not true or false"};
        out.active = active->get<bool>();
    }
    for (const char* key : {"rect", "transform"}) {
        auto layout = node.find(key);
        if (layout == node.end()) continue;
        if (!layout->is_object()) return Error{path + ": \"" + key + "\" is not a JSON object"};
        // A null layout means none was found yet. Even an empty {} is not null, so a second layout
        // is noticed whatever the first one holds.
        if (!out.layout.is_null()) return Error{path + ": both \"rect\" and \"transform\""};
        out.layout = *layout;
        out.has_rect = std::string_view(key) == "rect";
    }
    ZORBEL_TRY(ParseComponents(node, path, out));
    ZORBEL_TRY(ParseChildren(node, path, depth, out));
    return out;
}

Result<json> ParseJson(std::string_view text) {
    json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error shows only as a discarded value.
    if (document.is_discarded()) return Error{"not valid JSON"};
    return document;
}

}  // namespace

Result<ObjectDescription> ParseObjectDescription(std::string_view json_text) {
    ZORBEL_TRY_ASSIGN(auto document, ParseJson(json_text));
    return ParseObject(document, "", 0);
}

Result<std::vector<ObjectDescription>> ParseSceneDescription(std::string_view json_text) {
    ZORBEL_TRY_ASSIGN(auto document, ParseJson(json_text));
    auto objects = document.find("objects");
    // find on something other than an object gives end(), so looking up "objects" before this test
    // does no harm.
    if (!document.is_object() || objects == document.end() || !objects->is_array()) {
        return Error{"a scene needs an \"objects\" list"};
    }
    std::vector<ObjectDescription> roots;
    for (const json& node : *objects) {
        // Each root starts with an empty path and depth 0, so the nesting limit applies to each
        // tree separately.
        ZORBEL_TRY_ASSIGN(auto parsed, ParseObject(node, "", 0));
        roots.push_back(std::move(parsed));
    }
    return roots;
}

}  // namespace engine
