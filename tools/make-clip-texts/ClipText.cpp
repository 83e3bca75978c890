/*
 * Turns one battle clip from JSON into the line-based clip text. ClipToText hands each JSON curve
 * to Convert, which renames its property, moves root nodes to the new layout and collects one or
 * two output curves, and only then writes them all out in order, with the events last. The helpers
 * let the JSON library throw on missing or mistyped fields, so they must run inside ClipToText's
 * try block, which turns the exception into `error`.
 */
#include "ClipText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <map>
#include <vector>

namespace zorbel::tools {
namespace {

constexpr float kBattleAlly = -300;
constexpr float kBattleSpan = 600;
constexpr float kTextSpan = 273;
constexpr float kPi = 3.14159265358979f;

struct Key {
    float time = 0, value = 0, in_tangent = 0, out_tangent = 0;
};

// One curve of the output: `property` already holds the text format's name, not the JSON one.
struct Curve {
    std::string path, property;
    std::vector<Key> keys;
};

// With no format given, to_chars writes the shortest digits that read back as the same float and
// ignores the locale, so 0.1f gives "0.1".
std::string Number(float value) {
    if (value == 0) value = 0;  // no "-0"
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A key is an array of time and value, optionally followed by both tangents. With three entries
// the third is ignored and the tangents stay 0; with fewer than two, at() throws.
std::vector<Key> ReadKeys(const nlohmann::json& keys) {
    std::vector<Key> read;
    for (const auto& key : keys) {
        Key k{key.at(0).get<float>(), key.at(1).get<float>()};
        if (key.size() >= 4) {
            k.in_tangent = key.at(2).get<float>();
            k.out_tangent = key.at(3).get<float>();
        }
        read.push_back(k);
    }
    return read;
}

// A root node's position along the battle's x axis becomes its place along the text layout's y axis.
std::vector<Key> AlongTheAxis(std::vector<Key> keys) {
    const float scale = kTextSpan / kBattleSpan;
    for (Key& key : keys) {
        // -300 maps to 0, 0 to 136.5 and +300 to 273. Tangents are slopes, so they take the scale
        // but not the shift.
        key.value = (key.value - kBattleAlly) * scale;
        key.in_tangent *= scale;
        key.out_tangent *= scale;
    }
    return keys;
}

// A turn about z is the quaternion (0, 0, sin(a/2), cos(a/2)); dividing by 360 instead of 180
// halves the angle. 90 degrees gives about 0.7071 for both parts. The tangents come out as 0
// whatever the source had.
std::vector<Key> HalfAngle(const std::vector<Key>& degrees, float (*part)(float)) {
    std::vector<Key> keys;
    for (const Key& key : degrees) keys.push_back({key.time, part(key.value * kPi / 360.0f), 0, 0});
    return keys;
}

bool Convert(const nlohmann::json& curve, std::vector<Curve>& out, std::string& error) {
    const std::string path = curve.at("path").get<std::string>();
    const std::string type = curve.at("type").get<std::string>();
    const std::string property = curve.at("property").get<std::string>();
    const std::vector<Key> keys = ReadKeys(curve.at("keys"));
    // A slash means a node below a root. Such markers keep their axes, while a root swaps x and y.
    const bool marker = path.find('/') != std::string::npos;
    if (property == "anchoredPosition.x") {
        if (marker) out.push_back({path, "m_AnchoredPosition.x", keys});
        else out.push_back({path, "m_AnchoredPosition.y", AlongTheAxis(keys)});
    } else if (property == "anchoredPosition.y") {
        out.push_back({path, marker ? "m_AnchoredPosition.y" : "m_AnchoredPosition.x", keys});
    } else if (property.starts_with("localScale.")) {
        out.push_back({path, "m_LocalScale." + property.substr(11), keys});
    } else if (property == "localEulerAngles.z") {
        out.push_back({path, "m_LocalRotation.z", HalfAngle(keys, [](float a) { return std::sin(a); })});
        out.push_back({path, "m_LocalRotation.w", HalfAngle(keys, [](float a) { return std::cos(a); })});
    } else if (type == "CanvasGroup" && property == "alpha") {
        out.push_back({path, "m_Alpha", keys});
    } else if (type == "GameObject" && property == "active") {
        out.push_back({path, "m_IsActive", keys});
    } else {
        error = "no text property for " + type + "." + property + " on " + path;
        return false;
    }
    return true;
}

}  // namespace

bool ClipToText(const nlohmann::json& clip, std::string& text, std::string& error) {
    try {
        const float length = clip.value("length", 0.0f);
        std::vector<Curve> curves;
        for (const auto& curve : clip.at("curves"))
            if (!Convert(curve, curves, error)) return false;
        // Cleared only once every curve has converted, so a curve that fails leaves the caller's
        // text as it was.
        text.clear();
        // With length 1.2, a curve ending at 0.5 gets one more key at 1.2 that repeats its last
        // value.
        for (Curve& curve : curves) {
            // Every curve runs to the clip's end, so the clip lasts as long as the battle's.
            if (!curve.keys.empty() && curve.keys.back().time < length)
                curve.keys.push_back({length, curve.keys.back().value, 0, 0});
            text += "Path:" + curve.path + ",Property:" + curve.property + "\n";
            for (const Key& key : curve.keys) {
                text += "\tTime:" + Number(key.time) + ",Value:" + Number(key.value) + ",InTangent:" +
                        Number(key.in_tangent) + ",OutTangent:" + Number(key.out_tangent) + "\n";
            }
        }
        text += "Events:\n";
        for (const auto& event : clip.value("events", nlohmann::json::array())) {
            text += "Time:" + Number(event.at("time").get<float>()) + ",Function:" +
                    event.at("function").get<std::string>() + ",String:,Float:0,Int:0\n";
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace zorbel::tools
