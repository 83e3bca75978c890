#pragma once
// One move animation clip read from text: a keyframed curve per animated
// property of a named object ("hypothetical_ally/relative_to_position_marker"
// + "m_LocalScale.x"), and timed events. The crowd prototype's moves play
// these instead of the battle's authored clips. A clip is parsed once and
// shared by every fighter that plays it; it never changes after Load.
//
// The text, curve section first:
//   Path:hypothetical_ally,Property:m_AnchoredPosition.y
//   <TAB>Time:0,Value:0,InTangent:0,OutTangent:0
//   Events:
//   Time:0.6,Function:AttackAnimationApplyEffect,String:,Float:0,Int:0
// A piece's label is not read: its value runs from its first ":" to the next
// ":" or the piece's end, trimmed. Lines that fit nothing are skipped, with a
// log line for the malformed ones.
#include "engine/graphics/AnimationCurve.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

class CustomAnimationBindings {
public:
    struct anm_event {
        float time = 0;
        std::string functionName;
        // Read but not used by the prototype.
        std::string stringParameter;
        float floatParameter = 0;
        int32_t intParameter = 0;
    };

    // Under path + "/" + property.
    std::map<std::string, engine::AnimationCurve, std::less<>> curves;
    // In file order: events are never sorted.
    std::vector<anm_event> events;
    // The latest last-key time among the curves; events do not count.
    float maxDuration = 0;

    void Load(const std::vector<std::string>& lines);
    void ParseLines(const std::vector<std::string>& lines);
    // Every curve holds its last value until the clip ends.
    void ExtendCurvesToMaxDuration();
    void UpdateMaxDuration(const engine::AnimationCurve& curve);

    // 0 without such a curve.
    float SampleFloat(std::string_view path, std::string_view property, float T) const;
    // True only when the curve exists and its value is exactly 1.
    bool SampleBool(std::string_view path, std::string_view property, float T) const;
    // Each overwrites only the components that have a curve, times `downscale`.
    void SampleLocalPosition(std::string_view path, float T, glm::vec3& set, float downscale) const;
    void SampleLocalScale(std::string_view path, float T, glm::vec3& set, float downscale) const;
    void SampleLocalRotation(std::string_view path, float T, glm::quat& set, float downscale) const;
    void SampleCanvasGroupAlpha(std::string_view path, float T, float& set) const;

    const engine::AnimationCurve* FindCurve(std::string_view path, std::string_view property) const;

private:
    void SampleVector(std::string_view path, std::string_view property_prefix, float T, glm::vec3& set,
                      float downscale) const;
};

}  // namespace zorbel
