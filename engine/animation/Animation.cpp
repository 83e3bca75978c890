/*
 * Plays one clip at a time on an object. Play looks the name up, lets Bind resolve the curves to
 * live targets and stores the result in current_; Sample then advances the time, writes the curve
 * values, fires the events that fell due and calls Finish once a clip played once reaches its end.
 * Event methods and clipEnded listeners may stop or replace the clip in the middle of this, so
 * generation_ changes whenever current_ is replaced or cleared, and FireEvents compares it after
 * each call. PlayingChanged must follow each such change to keep the world's run list in step.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/MissingNames.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ServiceHost.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Animation);

namespace {

// More loop points than this in one frame means a clip far shorter than a
// frame; the rest are skipped rather than spinning.
constexpr int kMaxLoopsPerSample = 1000;
// Frame times summed in binary fall a hair short of round numbers (ten steps
// of 0.1 make 0.9999999999999999): an event or an end within this reach counts.
constexpr double kTimeSlack = 1e-6;

// Colours share the vector slots, so "y" and "g" both give 1. Any other suffix gives -1, which the
// vector and colour writes take as nothing to change.
int Channel(std::string_view suffix) {
    if (suffix == "x" || suffix == "r") return 0;
    if (suffix == "y" || suffix == "g") return 1;
    if (suffix == "z" || suffix == "b") return 2;
    if (suffix == "w" || suffix == "a") return 3;
    return -1;
}

}  // namespace

// One curve, resolved to what it moves when the clip starts.
struct Animation::Binding {
    enum class Kind { Active, Euler, Field };
    Kind kind = Kind::Field;
    // Points into the clip's own curve list, so it is valid only while the State that holds this
    // binding also holds the clip.
    const AnimationCurve* curve = nullptr;
    Ref<GameObject> object;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    int channel = -1;

    // Reads the whole vector, changes one channel and writes it back, so the other channels keep
    // their values. A channel the type lacks is ignored: "z" is 2 and a vec2 has length 2, so
    // nothing is written.
    template <class V>
    void SetChannel(Component& target, float value) const {
        auto current = field->Get<V>(target);
        if (!current || channel < 0 || channel >= static_cast<int>(V::length())) return;
        (*current)[channel] = value;
        field->Set<V>(target, *current);
    }

    void Apply(float value) const {
        if (kind == Kind::Active) {
            // The target can disappear while the clip plays, hence the check at each write.
            // SetActive is called only when the state differs, not on every sampled frame.
            if (GameObject* target = object.get(); target && target->activeSelf() != (value > 0.5f)) {
                target->SetActive(value > 0.5f);
            }
            return;
        }
        Component* target = component.get();
        if (!target) return;
        if (kind == Kind::Euler) {
            // Bind chooses Euler only after a dynamic_cast to Transform succeeds and the channel
            // is 0 to 2, which this cast and the index below rely on.
            auto& transform = static_cast<Transform&>(*target);
            glm::vec3 angles = transform.localEulerAngles();
            angles[channel] = value;
            transform.SetLocalEulerAngles(angles);
            return;
        }
        // A bool needs more than 0.5 while an int rounds halves away from zero, so 0.5 gives false
        // in the one and 1 in the other. A field of a type not listed here is left as it is.
        if (field->type == typeid(float)) field->Set<float>(*target, value);
        else if (field->type == typeid(double)) field->Set<double>(*target, value);
        else if (field->type == typeid(bool)) field->Set<bool>(*target, value > 0.5f);
        else if (field->type == typeid(int)) field->Set<int>(*target, static_cast<int>(std::lround(value)));
        else if (field->type == typeid(glm::vec2)) SetChannel<glm::vec2>(*target, value);
        else if (field->type == typeid(glm::vec3)) SetChannel<glm::vec3>(*target, value);
        else if (field->type == typeid(glm::vec4)) SetChannel<glm::vec4>(*target, value);
        else if (field->type == typeid(Color)) {
            auto color = field->Get<Color>(*target);
            if (!color) return;
            float* channels[] = {&color->r, &color->g, &color->b, &color->a};
            if (channel >= 0) *channels[channel] = value;
            field->Set<Color>(*target, *color);
        }
    }
};

void Animation::Reflect(TypeBuilder<Animation>& type) {
    type.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
        .Method("PlayQueued", &Animation::PlayQueued)
        .Method("Stop", &Animation::Stop)
        .Method("Rewind", &Animation::Rewind);
}

void Animation::Awake() {
    for (const auto& known : clips) AddClip(known);
}

void Animation::OnEnable() {
    // Add also enrols a clip that Play started before the first enabling, because PlayingChanged
    // does nothing until the component has its place in the order.
    AnimationSystem::Of(gameObject().world()).Add(*this);
    if (playAutomatically && !library_.empty()) Play();
}

// Drops the clip and the queue, so enabling again does not resume them; a clip starts from 0 only
// if playAutomatically is set.
void Animation::OnDisable() {
    current_.reset();
    queue_.clear();
    ++generation_;
    PlayingChanged();
}

void Animation::OnDestroy() {
    // The run list's slot is a member of this component, so the list must let go of it before the
    // memory is freed.
    if (auto* system = ServiceHost::Find<AnimationSystem>(gameObject().world())) system->Forget(*this);
}

void Animation::PlayingChanged() {
    if (!ordered_) return;
    if (auto* system = ServiceHost::Find<AnimationSystem>(gameObject().world())) system->PlayingChanged(*this);
}

// A name already known gets the new clip in its old place, which keeps the first entry, Play()'s
// default, where it was. A clip now playing is unaffected, since its State holds its own
// reference.
void Animation::AddClip(std::shared_ptr<const AnimationClip> added, std::string name) {
    if (!added) return;
    if (name.empty()) name = added->name;
    for (auto& [known, existing] : library_) {
        if (known == name) {
            existing = std::move(added);
            return;
        }
    }
    library_.emplace_back(std::move(name), std::move(added));
}

std::shared_ptr<const AnimationClip> Animation::FindClip(std::string_view name) const {
    std::shared_ptr<const AnimationClip> found;
    for (const auto& [known, candidate] : library_) {
        if (known == name) found = candidate;
    }
    if (found) return found;
    // An object that never woke (an inactive template) has its clips only in the field.
    for (const auto& known : clips) {
        if (known && known->name == name) return known;
    }
    return nullptr;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    // The temporary shared pointer ends here, so the returned pointer lives only as long as the
    // library, the field or another owner keeps the clip; AddClip under the same name may free it.
    const AnimationClip* found = FindClip(name).get();
    if (!found) MissingNames::Report(MissingKind::clip, name, this->name());
    return found;
}

bool Animation::Play() {
    if (!clip.empty()) return Play(clip);
    if (library_.empty()) {
        Debug::LogError("Animation on \"" + name() + "\" has no clip to play");
        return false;
    }
    return Play(library_.front().first);
}

bool Animation::Play(const std::string& clip_name) {
    std::shared_ptr<const AnimationClip> found = FindClip(clip_name);
    // An unknown name returns before anything changes, so the clip now playing goes on.
    if (!found) {
        Debug::LogError("Animation on \"" + name() + "\" has no clip \"" + clip_name + "\"");
        MissingNames::Report(MissingKind::clip, clip_name, name());
        return false;
    }
    ++generation_;
    // Events start after -1 so that those at time 0 are due on the first sample. Curves are bound
    // once, here: a child or component added later is not picked up until the next Play. The queue
    // stays, and follows this clip.
    current_ = State{clip_name, found, 0, -1, false, Bind(*found, [&](const std::string& why) {
                         Debug::LogWarning("Clip \"" + found->name + "\" on \"" + name() + "\": " + why);
                     })};
    PlayingChanged();
    return true;
}

// The name is not looked up until its turn comes; Finish skips it then if no such clip exists.
void Animation::PlayQueued(const std::string& clip_name) {
    if (!current_) {
        Play(clip_name);
        return;
    }
    queue_.push_back(clip_name);
}

void Animation::Stop() {
    current_.reset();
    queue_.clear();
    ++generation_;
    PlayingChanged();
}

void Animation::Rewind() {
    if (!current_) return;
    // The sampled flag stays set, so the next Sample applies the clip at its frame time rather
    // than at 0, and fires the events from 0 up to there again.
    current_->time = 0;
    current_->events_after = -1;
}

std::vector<std::shared_ptr<Animation::Binding>> Animation::Bind(
    const AnimationClip& played, const std::function<void(const std::string&)>& problem) const {
    std::vector<std::shared_ptr<Binding>> bindings;
    for (const CurveBinding& curve : played.curves) {
        auto binding = std::make_shared<Binding>();
        binding->curve = &curve.curve;
        GameObject* target = curve.path.empty() ? &gameObject() : gameObject().Find(curve.path);
        auto fail = [&](const std::string& why) { problem(curve.path + " " + curve.type + "." + curve.property + ": " + why); };
        if (!target) {
            fail("no such child");
            continue;
        }
        binding->object = Ref<GameObject>(target);
        if (curve.type == "GameObject") {
            if (curve.property != "active") {
                fail("an object's only animated property is \"active\"");
                continue;
            }
            binding->kind = Binding::Kind::Active;
            bindings.push_back(binding);
            continue;
        }
        Component* component = target->GetComponent(curve.type);
        if (!component) {
            fail("no such component");
            continue;
        }
        binding->component = Ref<Component>(component);
        // "anchoredPosition.y" splits into the field "anchoredPosition" and channel 1; "alpha" has
        // no dot, so it is the whole field with channel -1.
        const auto dot = curve.property.find('.');
        const std::string field = curve.property.substr(0, dot);
        binding->channel = dot == std::string::npos ? -1 : Channel(std::string_view(curve.property).substr(dot + 1));
        if (field == "localEulerAngles" && dynamic_cast<Transform*>(component) && binding->channel >= 0 &&
            binding->channel < 3) {
            binding->kind = Binding::Kind::Euler;
            bindings.push_back(binding);
            continue;
        }
        binding->field = component->GetType().FindField(field);
        if (!binding->field) {
            fail("no such field");
            continue;
        }
        bindings.push_back(binding);
    }
    return bindings;
}

std::vector<std::string> Animation::ClipProblems(std::string_view clip_name) const {
    std::vector<std::string> problems;
    const AnimationClip* clip = GetClip(clip_name);
    if (!clip) return {"no clip \"" + std::string(clip_name) + "\""};
    // A trial binding whose result is thrown away: only the problems matter, and nothing on the
    // object is changed.
    Bind(*clip, [&](const std::string& why) { problems.push_back(why); });
    for (const AnimationEvent& event : clip->events) {
        if (!gameObject().HasReceiver(event.functionName, KindOf(event.argument))) {
            problems.push_back("event " + event.functionName + " at " + std::to_string(event.time) + " s: no receiver taking " +
                               std::string(ArgKindName(KindOf(event.argument))));
        }
    }
    return problems;
}

void Animation::Apply(const State& state, double at) const {
    for (const auto& binding : state.bindings) binding->Apply(binding->curve->Evaluate(static_cast<float>(at)));
}

bool Animation::FireEvents(State& state, double until) {
    // A method called below may stop or replace the clip, which leaves `state` referring to
    // cleared or different contents. A changed generation tells the callers to return without
    // touching it.
    const uint64_t generation = generation_;
    const auto played = state.clip;  // kept alive while its events run
    // Events sharing a time all run: the window is fixed before the first one runs.
    const double from = state.events_after;
    state.events_after = std::max(from, until);
    for (const AnimationEvent& event : played->events) {
        // With `until` at 0.9999999 an event at 1.0 is within the slack and runs now; events_after
        // then becomes 1.0, so the next frame skips it.
        if (event.time <= from || event.time > until + kTimeSlack) continue;
        // An event taken early by the slack must not come again next frame.
        state.events_after = std::max(state.events_after, static_cast<double>(event.time));
        SendMessage(gameObject(), event.functionName, event.argument);
        if (!alive() || generation != generation_) return false;
    }
    return true;
}

void Animation::Sample(double seconds) {
    if (!current_ || !isActiveAndEnabled()) return;
    State& state = *current_;
    // The first sample shows the clip at 0 and does not add the frame's time, since the clip may
    // have been started in the middle of that frame.
    if (state.sampled) state.time += seconds;
    state.sampled = true;
    const double length = state.clip->length;

    // Each pass plays out the end before wrapping: with length 1, time 0.9 and a step of 0.25, the
    // time is 1.15, so the pose and events at 1 come first, then those up to 0.15. A length of 0
    // is kept out because it would never use up the time and fmod by it is not a number.
    if (state.clip->wrapMode == WrapMode::Loop && length > 0) {
        for (int loops = 0; state.time >= length - kTimeSlack && loops < kMaxLoopsPerSample; ++loops) {
            Apply(state, length);
            if (!FireEvents(state, length)) return;
            state.time = std::max(0.0, state.time - length);
            state.events_after = -1;  // the events at 0 come round again
        }
        if (state.time >= length) state.time = std::fmod(state.time, length);
    }
    const bool ends = state.clip->wrapMode == WrapMode::Once && state.time >= length - kTimeSlack;
    // An overshoot is cut to the length, so the last pose is exact and events placed beyond the
    // length do not run.
    const double at = ends ? length : state.time;
    Apply(state, at);
    if (!FireEvents(state, at)) return;
    if (ends) Finish();
}

void Animation::Finish() {
    // Copied because the name belongs to the State that is cleared next. Clearing before the
    // notice lets a listener's own Play show up in current_.
    const std::string ended = current_->name;
    current_.reset();
    ++generation_;
    PlayingChanged();
    const Ref<Animation> self(this);
    clipEnded.Invoke(ended);
    if (!self.alive() || current_) return;  // a listener played something
    // Names that fail to play are dropped until one starts.
    while (!queue_.empty() && !current_) {
        std::string next = std::move(queue_.front());
        queue_.pop_front();
        Play(next);
    }
    // Shows the next clip at 0 in this same frame, without a gap. Time left over from the ended
    // clip is not carried on, and a clip of length 0 played once ends right here and calls Finish
    // again.
    if (current_) Sample(0);
}

}  // namespace engine
