#pragma once
// Plays named clips on an object: once or looping, stop, queue the next clip.
// The World samples every playing clip once a frame, after LateUpdate: the
// curves set their properties, the events due since the last sample call
// their methods on the animated object (through SendMessage), and a clip
// played once ends with a notice, after which the queued clip (if any) starts.
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/RunList.h"
#include "engine/ui/Signal.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Animation : public Component {
    ENGINE_COMPONENT(Animation, Component)
public:
    // The clips it knows from the start (in scenes: [{"asset": key}, ...]).
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    // The clip Play() plays, by name; the first clip when empty.
    std::string clip;
    bool playAutomatically = false;

    // The end of a clip played once (stopping it by hand raises nothing).
    Signal<const std::string&> clipEnded;

    // Under `name`, or the clip's own name.
    void AddClip(std::shared_ptr<const AnimationClip> added, std::string name = {});
    // Null for a name it lacks, which goes to MissingNames: code that lets a
    // clip be missing looks it up here and does the clip's work itself.
    const AnimationClip* GetClip(std::string_view name) const;

    // Stops what plays and starts the clip from 0; false (logged, and told to
    // MissingNames) when there is no such clip.
    bool Play();
    bool Play(const std::string& name);
    // Starts `name` when the current clip ends; at once when nothing plays.
    void PlayQueued(const std::string& name);
    void Stop();
    void Rewind();

    bool isPlaying() const { return current_.has_value(); }
    bool IsPlaying(std::string_view name) const { return current_ && current_->name == name; }
    // Seconds into the playing clip (within its length for a looping clip).
    float time() const { return current_ ? static_cast<float>(current_->time) : 0.0f; }

    // What would go wrong playing the clip here: no such clip, a curve whose
    // child, component or field is missing, an event that no component of
    // this object receives. Empty when the clip plays as authored.
    std::vector<std::string> ClipProblems(std::string_view name) const;

    // The frame's sampling step, by `seconds` of game time.
    void Sample(double seconds);

    static void Reflect(TypeBuilder<Animation>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;
    struct Binding;
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        double time = 0;
        double events_after = -1;  // events later than this are due
        bool sampled = false;
        std::vector<std::shared_ptr<Binding>> bindings;
    };

    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    // Each curve that cannot be bound is skipped and told to `problem`.
    std::vector<std::shared_ptr<Binding>> Bind(const AnimationClip& clip,
                                               const std::function<void(const std::string&)>& problem) const;
    // After current_ changed: the World's sampling follows.
    void PlayingChanged();
    void Apply(const State& state, double at) const;
    // Runs the events in (events_after, until]; false when an event ended or replaced the clip.
    bool FireEvents(State& state, double until);
    void Finish();

    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> library_;
    std::optional<State> current_;
    uint64_t generation_ = 0;  // changes with every Play and Stop
    std::deque<std::string> queue_;

    bool ordered_ = false;  // has been enabled, so has its place in the sampling order
    uint64_t order_ = 0;
    RunListSlot playing_;
};

}  // namespace engine
