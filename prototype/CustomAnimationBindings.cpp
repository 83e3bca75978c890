/*
 * Turns the lines of a clip's text into keyframed curves and timed events, then answers what a
 * property's value is at a given time. Parsing holds one curve open until the next path line or
 * the end of the curve section stores it, which also raises the clip's duration. Once that
 * duration is final, shorter curves are stretched to it. Samplers look a curve up by path and
 * property; without one, those that write into a caller's variable leave it as it was.
 */
#include "prototype/CustomAnimationBindings.h"

#include "engine/core/Log.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"

#include <algorithm>
#include <optional>

namespace zorbel {
namespace {

constexpr std::string_view kPath = "Path:";
// The leading tab is part of the match, so an unindented "Time:" line in the curve section is not
// a key. Event lines are trimmed before their own test.
constexpr std::string_view kKey = "\tTime:";
constexpr std::string_view kEvents = "Events:";
constexpr std::string_view kEventTime = "Time:";

// From the piece's first ":" to the next ":" or its end, trimmed; none
// without a ":".
std::optional<std::string_view> LabelledValue(std::string_view piece) {
    // For "Function:Whoosh" the colon is at 8 and the value is "Whoosh"; "String:" gives an empty
    // value, which is not the same as none. The result views the caller's text and must not
    // outlive it.
    const size_t colon = piece.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const size_t next = piece.find(':', colon + 1);
    const size_t end = next == std::string_view::npos ? piece.size() : next;
    return engine::Trim(piece.substr(colon + 1, end - colon - 1));
}

std::optional<float> LabelledFloat(std::string_view piece) {
    const auto value = LabelledValue(piece);
    return value ? engine::ParseFloat(*value) : std::nullopt;
}

void Skip(size_t line_index, const std::string& why) {
    engine::Debug::LogWarning("clip text line " + std::to_string(line_index + 1) + ": " + why + ", skipped");
}

// FindCurve builds the same text in its own buffer: a separator changed only here would make every
// lookup miss.
std::string CurveKey(std::string_view path, std::string_view property) {
    std::string key;
    key.reserve(path.size() + 1 + property.size());
    key.append(path).append("/").append(property);
    return key;
}

struct OpenCurve {
    std::string key;
    engine::AnimationCurve curve;
};

std::optional<engine::Keyframe> ParseKey(std::string_view line) {
    const auto pieces = engine::SplitAt(engine::Trim(line), ',');
    if (pieces.size() < 4) return std::nullopt;
    const auto time = LabelledFloat(pieces[0]);
    const auto value = LabelledFloat(pieces[1]);
    const auto in_tangent = LabelledFloat(pieces[2]);
    const auto out_tangent = LabelledFloat(pieces[3]);
    if (!time || !value || !in_tangent || !out_tangent) return std::nullopt;
    return engine::Keyframe{*time, *value, *in_tangent, *out_tangent};
}

// The string parameter may be empty but its piece needs a colon; one missing or unreadable piece
// refuses the whole event.
std::optional<CustomAnimationBindings::anm_event> ParseEvent(std::string_view trimmed) {
    const auto pieces = engine::SplitAt(trimmed, ',');
    if (pieces.size() < 5) return std::nullopt;
    const auto time = LabelledFloat(pieces[0]);
    const auto function = LabelledValue(pieces[1]);
    const auto string_parameter = LabelledValue(pieces[2]);
    const auto float_parameter = LabelledFloat(pieces[3]);
    const auto int_text = LabelledValue(pieces[4]);
    const auto int_parameter = int_text ? engine::ParseInt32(*int_text) : std::nullopt;
    if (!time || !function || !string_parameter || !float_parameter || !int_parameter) return std::nullopt;
    return CustomAnimationBindings::anm_event{*time, std::string(*function), std::string(*string_parameter),
                                              *float_parameter, *int_parameter};
}

}  // namespace

void CustomAnimationBindings::Load(const std::vector<std::string>& lines) {
    ParseLines(lines);
    ExtendCurvesToMaxDuration();
}

void CustomAnimationBindings::ParseLines(const std::vector<std::string>& lines) {
    std::optional<OpenCurve> open;
    const auto store = [&](size_t line_index) {
        if (!open) return;
        // A curve without keys is dropped here, which lets ExtendCurvesToMaxDuration take the last
        // key of a stored curve without a test.
        if (open->curve.length() == 0) {
            Skip(line_index, "the curve " + open->key + " has no keys");
        } else {
            // Must come before the move below, which takes the keys away from open->curve.
            UpdateMaxDuration(open->curve);
            // A repeated path and property replaces the earlier curve, but the duration keeps what
            // that one raised it to: lengths 2 and then 1 leave maxDuration at 2.
            curves.insert_or_assign(std::move(open->key), std::move(open->curve));
        }
        open.reset();
    };

    size_t i = 0;
    for (; i < lines.size() && !lines[i].starts_with(kEvents); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with(kPath)) {
            // Closed before the new line is checked: if that line is malformed, the keys below it
            // count as outside a curve instead of joining the previous one.
            store(i);
            const auto pieces = engine::SplitAt(line, ',');
            // The matched prefix holds a colon ahead of any comma, so path has a value here and
            // only property needs the test.
            const auto path = LabelledValue(pieces[0]);
            const auto property = pieces.size() > 1 ? LabelledValue(pieces[1]) : std::nullopt;
            if (!property || property->empty()) {
                Skip(i, "a \"Path:\" line without its property");
                continue;
            }
            open = OpenCurve{CurveKey(*path, *property), {}};
        } else if (line.starts_with(kKey)) {
            if (!open) {
                Skip(i, "a key outside a curve");
                continue;
            }
            const auto key = ParseKey(line);
            if (!key) {
                Skip(i, "a key without four numbers");
                continue;
            }
            open->curve.AddKey(*key);
        }
    }
    store(i);

    // Goes on after the "Events:" line; without one, i is already lines.size() and the loop body
    // does not run.
    for (++i; i < lines.size(); ++i) {
        const std::string_view trimmed = engine::Trim(lines[i]);
        if (!trimmed.starts_with(kEventTime)) continue;
        auto event = ParseEvent(trimmed);
        if (!event) {
            Skip(i, "an event without time, function and three parameters");
            continue;
        }
        events.push_back(std::move(*event));
    }
}

void CustomAnimationBindings::ExtendCurvesToMaxDuration() {
    for (auto& [key, curve] : curves) {
        // Copied, since adding a key may move the list it lies in. With maxDuration 2, a curve
        // ending at 1.2 on value 5 gains a key at 2, also 5.
        const engine::Keyframe last = curve.keys().back();
        if (last.time < maxDuration) curve.AddKey(engine::Keyframe{maxDuration, last.value, 0, 0});
    }
}

void CustomAnimationBindings::UpdateMaxDuration(const engine::AnimationCurve& curve) {
    if (curve.length() > 0) maxDuration = std::max(maxDuration, curve.keys().back().time);
}

const engine::AnimationCurve* CustomAnimationBindings::FindCurve(std::string_view path, std::string_view property) const {
    // Sampled for every copy on every step: one reused key buffer.
    static thread_local std::string key;
    key.assign(path).append("/").append(property);
    auto found = curves.find(key);
    return found == curves.end() ? nullptr : &found->second;
}

float CustomAnimationBindings::SampleFloat(std::string_view path, std::string_view property, float T) const {
    const engine::AnimationCurve* curve = FindCurve(path, property);
    return curve ? curve->Evaluate(T) : 0.0f;
}

bool CustomAnimationBindings::SampleBool(std::string_view path, std::string_view property, float T) const {
    const engine::AnimationCurve* curve = FindCurve(path, property);
    return curve && curve->Evaluate(T) == 1.0f;
}

void CustomAnimationBindings::SampleVector(std::string_view path, std::string_view property_prefix, float T,
                                           glm::vec3& set, float downscale) const {
    static constexpr std::string_view kAxes[] = {"x", "y", "z"};
    static thread_local std::string property;
    for (int axis = 0; axis < 3; ++axis) {
        // Axis 1 of "m_LocalScale." looks up "m_LocalScale.y" and writes set[1]. The name has its
        // own buffer because FindCurve rewrites its key buffer while reading this one.
        property.assign(property_prefix).append(kAxes[axis]);
        if (const engine::AnimationCurve* curve = FindCurve(path, property)) set[axis] = curve->Evaluate(T) * downscale;
    }
}

void CustomAnimationBindings::SampleLocalPosition(std::string_view path, float T, glm::vec3& set, float downscale) const {
    SampleVector(path, "m_AnchoredPosition.", T, set, downscale);
}

void CustomAnimationBindings::SampleLocalScale(std::string_view path, float T, glm::vec3& set, float downscale) const {
    SampleVector(path, "m_LocalScale.", T, set, downscale);
}

void CustomAnimationBindings::SampleLocalRotation(std::string_view path, float T, glm::quat& set, float downscale) const {
    struct Component {
        std::string_view property;
        float glm::quat::*field;
    };
    // Each name is paired with its member because the index order of a glm quaternion depends on
    // how the library is configured. The sampled components are not normalised here.
    static constexpr Component kComponents[] = {{"m_LocalRotation.x", &glm::quat::x},
                                                {"m_LocalRotation.y", &glm::quat::y},
                                                {"m_LocalRotation.z", &glm::quat::z},
                                                {"m_LocalRotation.w", &glm::quat::w}};
    for (const Component& component : kComponents) {
        if (const engine::AnimationCurve* curve = FindCurve(path, component.property))
            set.*component.field = curve->Evaluate(T) * downscale;
    }
}

void CustomAnimationBindings::SampleCanvasGroupAlpha(std::string_view path, float T, float& set) const {
    if (const engine::AnimationCurve* curve = FindCurve(path, "m_Alpha")) set = curve->Evaluate(T);
}

}  // namespace zorbel
