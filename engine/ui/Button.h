#pragma once
// A tappable control. Its persistent calls are stored with the scene or
// template: each names a target object, a method and an optional fixed
// argument, and a press runs them through SendMessage (every component of
// the target with that method and argument type runs it), then the run-time
// listeners of onClick.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Signal.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;

// The method half of a persistent call; the target is kept beside it, in a
// list of references, so that Instantiate points copied calls into the copy.
//   {"method": "PressChangeLanguage", "argument": "french"}
// An argument written 3 is an int, 3.0 a float; none calls the method without.
struct ButtonCall {
    std::string method;
    MessageArg argument;
    friend bool operator==(const ButtonCall&, const ButtonCall&) = default;
};
void from_json(const nlohmann::json& value, ButtonCall& call);

// Runs the i-th call on the i-th target through SendMessage, from copies (a
// call may destroy the control that holds the lists); a missing target is
// logged under `owner`, the control's name.
void RunPersistentCalls(const std::string& owner, std::vector<Ref<GameObject>> targets, std::vector<ButtonCall> calls);

class Button : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT(Button, Component)
public:
    Readable<bool> interactable = true;
    // Persistent calls: the i-th target receives the i-th call.
    std::vector<Ref<GameObject>> onClickTargets;
    std::vector<ButtonCall> onClickCalls;
    // Run-time listeners, after the persistent calls.
    Signal<> onClick;

    void AddPersistentCall(GameObject& target, std::string method, MessageArg argument = {});
    // Its own flag, and every canvas group above it.
    bool IsInteractable() const;
    // What a tap does: nothing when not interactable or not active.
    void Press();
    // The visible texts of its subtree, joined by spaces: how the screen reader names it.
    std::string label() const;

    void OnPointerClick(PointerEventData& event) override;

    static void Reflect(TypeBuilder<Button>& type);

protected:
    void Awake() override;
};

}  // namespace engine
