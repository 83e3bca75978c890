/*
 * Turns a clip's JSON text into an AnimationClip, or into an Error that says what is wrong.
 * FromJson reads the name and wrap mode, then passes each curve and event to its parser while
 * tracking the latest time among them. That time becomes the clip's length unless the JSON gives
 * one, and the events are sorted by time whatever order they were written in.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/assets/JsonFormats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using nlohmann::json;

// Times are kept as floats: a number beyond a float's range would become infinite.
bool IsFiniteNumber(const json& value) {
    // A double such as 1e39 is finite but above the float limit of about 3.4e38, so both tests are
    // needed.
    return value.is_number() && std::isfinite(value.get<double>()) &&
           std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

Result<CurveBinding> ParseCurve(const json& node) {
    if (!node.is_object()) return Error{"a curve is a JSON object"};
    CurveBinding binding;
    for (auto [field, out] : {std::pair{"path", &binding.path}, {"type", &binding.type}, {"property", &binding.property}}) {
        auto it = node.find(field);
        // Only the path may be left out, and it then stays empty, meaning the animated object
        // itself. A path that is present must still be text.
        if (it == node.end() && std::string_view(field) == "path") continue;
        if (it == node.end() || !it->is_string()) return Error{std::string("a curve needs a \"") + field + "\" text"};
        *out = it->get<std::string>();
    }
    auto keys = node.find("keys");
    // An empty list is refused because FromJson takes the last key of each curve.
    if (keys == node.end() || !keys->is_array() || keys->empty()) return Error{"a curve needs a list of keys"};
    std::vector<Keyframe> frames;
    for (const json& key : *keys) {
        auto frame = KeyframeFromJson(key);
        if (!frame) return Error{binding.type + "." + binding.property + ": " + frame.error().message};
        frames.push_back(*frame);
    }
    binding.curve = AnimationCurve(std::move(frames));
    return binding;
}

Result<AnimationEvent> ParseEvent(const json& node) {
    if (!node.is_object() || !node.contains("time") || !IsFiniteNumber(node["time"]) || !node.contains("function") ||
        !node["function"].is_string()) {
        return Error{"an event is {\"time\": seconds, \"function\": name, \"argument\": value}"};
    }
    AnimationEvent event{node["time"].get<float>(), node["function"].get<std::string>(), {}};
    auto argument = node.find("argument");
    // Without an argument the event keeps a default MessageArg; a value that is present must
    // convert or the event is refused.
    if (argument == node.end()) return event;
    auto parsed = MessageArgFromJson(*argument);
    if (!parsed) return Error{"an event's " + parsed.error().message};
    event.argument = std::move(*parsed);
    return event;
}

}  // namespace

Result<AnimationClip> AnimationClip::FromJson(std::string_view text, std::string name) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the same error as a wrong top level.
    const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) return Error{"a clip is a JSON object"};
    AnimationClip clip;
    clip.name = document.contains("name") && document["name"].is_string() ? document["name"].get<std::string>()
                                                                          : std::move(name);
    if (auto wrap = document.find("wrapMode"); wrap != document.end()) {
        if (*wrap == "Loop") clip.wrapMode = WrapMode::Loop;
        else if (*wrap != "Once") return Error{"wrapMode is \"Once\" or \"Loop\""};
    }
    // A missing list is allowed and read as empty below, but a value of another type is refused
    // before the loops walk over it.
    for (const char* list : {"curves", "events"}) {
        if (document.contains(list) && !document[list].is_array()) return Error{std::string("\"") + list + "\" is not a list"};
    }
    float latest = 0;
    for (const json& node : document.value("curves", json::array())) {
        ZORBEL_TRY_ASSIGN(auto curve, ParseCurve(node));
        latest = std::max(latest, curve.curve.keys().back().time);
        clip.curves.push_back(std::move(curve));
    }
    for (const json& node : document.value("events", json::array())) {
        ZORBEL_TRY_ASSIGN(auto event, ParseEvent(node));
        latest = std::max(latest, event.time);
        clip.events.push_back(std::move(event));
    }
    // Stable, so events at the same time keep their authored order, which is the order Animation
    // fires them in.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // With a last key at 1 and an event at 1.5 the length is 1.5. An explicit length wins even
    // when shorter: at 1, playback ends or wraps before that event is reached.
    clip.length = latest;
    if (auto length = document.find("length"); length != document.end()) {
        if (!IsFiniteNumber(*length) || length->get<float>() < 0) return Error{"a clip's length is 0 or more seconds"};
        clip.length = length->get<float>();
    }
    return clip;
}

}  // namespace engine
