/*
 * Converts JSON values into colours, curves, gradients and call arguments. The from_json overloads
 * are hooks that nlohmann::json finds through get<T>(); they return nothing, so they report bad
 * input by throwing std::invalid_argument, and a caller has to catch it. The two functions named
 * ...FromJson return a Result instead, and the curve hook turns a Keyframe error into an
 * exception. Curves and gradients are assigned only after every key has been read, so a throw
 * leaves the target as it was.
 */
#include "engine/assets/JsonFormats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

void from_json(const nlohmann::json& value, Color& color) {
    if (value.is_string()) {
        auto parsed = ParseHtmlColor(value.get<std::string>());
        if (!parsed) throw std::invalid_argument("not an HTML colour: " + value.get<std::string>());
        color = *parsed;
        return;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] is an opaque colour and only a fourth number changes
        // that.
        float channel[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) throw std::invalid_argument("a colour's channels are numbers");
            channel[i] = value[i].get<float>();
        }
        color = Color(channel[0], channel[1], channel[2], channel[3]);
        return;
    }
    throw std::invalid_argument("a colour is an HTML colour text or [r, g, b, a]");
}

Result<MessageArg> MessageArgFromJson(const nlohmann::json& value) {
    if (value.is_null()) return MessageArg{};
    if (value.is_boolean()) return MessageArg{value.get<bool>()};
    // Integer is tested before float because the JSON spelling decides the argument's type: 3
    // becomes an int32_t and 3.0 a float.
    if (value.is_number_integer()) return MessageArg{value.get<int32_t>()};
    if (value.is_number_float()) return MessageArg{value.get<float>()};
    if (value.is_string()) return MessageArg{value.get<std::string>()};
    return Error{"an argument is a bool, a number or a text"};
}

Result<Keyframe> KeyframeFromJson(const nlohmann::json& key) {
    if (key.is_array() && (key.size() == 2 || key.size() == 4) &&
        std::all_of(key.begin(), key.end(), [](const nlohmann::json& v) { return v.is_number(); })) {
        Keyframe frame{key[0].get<float>(), key[1].get<float>()};
        // With two numbers the tangents keep Keyframe's own defaults.
        if (key.size() == 4) {
            frame.in_tangent = key[2].get<float>();
            frame.out_tangent = key[3].get<float>();
        }
        // Tested after narrowing to float: 1e39 is a finite double but lies beyond the float range
        // and ends up infinite.
        if (!std::isfinite(frame.time) || !std::isfinite(frame.value)) return Error{"a key's time and value are finite"};
        return frame;
    }
    return Error{"a key is [time, value] or [time, value, inTangent, outTangent]"};
}

void from_json(const nlohmann::json& value, AnimationCurve& curve) {
    if (!value.is_array()) throw std::invalid_argument("a curve is a list of keys");
    std::vector<Keyframe> keys;
    for (const nlohmann::json& key : value) {
        auto frame = KeyframeFromJson(key);
        // Rethrown because this hook has no return value to carry the error.
        if (!frame) throw std::invalid_argument(frame.error().message);
        keys.push_back(*frame);
    }
    curve = AnimationCurve(std::move(keys));
}

namespace {

// [time, x]: a finite time and what `read` makes of x.
template <class Key, class Read>
std::vector<Key> GradientKeys(const nlohmann::json& gradient, const char* field, Read read) {
    std::vector<Key> keys;
    auto list = gradient.find(field);
    // An absent list is no error and gives no keys.
    if (list == gradient.end()) return keys;
    if (!list->is_array()) throw std::invalid_argument(std::string("a gradient's ") + field + " is a list");
    for (const nlohmann::json& key : *list) {
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !std::isfinite(key[0].get<double>())) {
            throw std::invalid_argument("a gradient key is [time, value]");
        }
        // Only the pair's shape and its time are checked here; `read` has to check the second
        // element itself.
        keys.push_back(read(key[0].get<float>(), key[1]));
    }
    return keys;
}

}  // namespace

void from_json(const nlohmann::json& value, Gradient& gradient) {
    if (!value.is_object()) throw std::invalid_argument("a gradient is a JSON object");
    auto colours = GradientKeys<GradientColorKey>(value, "colorKeys", [](float time, const nlohmann::json& colour) {
        // The order flips: the JSON pair has the time first, the key struct has it last.
        return GradientColorKey{colour.get<Color>(), time};
    });
    auto alphas = GradientKeys<GradientAlphaKey>(value, "alphaKeys", [](float time, const nlohmann::json& alpha) {
        if (!alpha.is_number()) throw std::invalid_argument("an alpha key's value is a number");
        return GradientAlphaKey{alpha.get<float>(), time};
    });
    GradientMode mode = GradientMode::Blend;
    if (auto it = value.find("mode"); it != value.end()) {
        // Compared as JSON values, so a mode that is not a text equals neither name and is refused
        // as well.
        if (*it == "Fixed") mode = GradientMode::Fixed;
        else if (*it != "Blend") throw std::invalid_argument("a gradient's mode is \"Blend\" or \"Fixed\"");
    }
    gradient = Gradient(std::move(colours), std::move(alphas), mode);
}

// Written as text, the form that the first branch of from_json takes.
void to_json(nlohmann::json& value, const Color& color) { value = "#" + ToHtmlStringRGBA(color); }

}  // namespace engine
