/*
 * Runs a button's stored calls and then its run-time listeners when it is pressed. A tap reaches
 * Press through OnPointerClick, and Press is also exposed by reflection, so both pass the same
 * active and interactable checks. Targets and calls are parallel lists matched by index, so code
 * that edits one must keep the other in step, as AddPersistentCall does.
 */
#include "engine/ui/Button.h"

#include "engine/assets/JsonFormats.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void from_json(const nlohmann::json& value, ButtonCall& call) {
    if (!value.is_object() || !value.contains("method") || !value["method"].is_string()) {
        throw std::invalid_argument("a button call is {\"method\": name, \"argument\": value}");
    }
    call.method = value["method"].get<std::string>();
    // Cleared first so that a reused call without an "argument" key does not keep its old value.
    call.argument = {};
    auto argument = value.find("argument");
    if (argument == value.end()) return;
    auto parsed = MessageArgFromJson(*argument);
    if (!parsed) throw std::invalid_argument("a button call's " + parsed.error().message);
    call.argument = std::move(*parsed);
}

void RunPersistentCalls(const std::string& owner, std::vector<Ref<GameObject>> targets, std::vector<ButtonCall> calls) {
    for (size_t i = 0; i < calls.size(); ++i) {
        // The target is looked up just before its own call, so one destroyed by an earlier call is
        // logged and skipped while later calls still run. A target list shorter than the call list
        // is handled the same way.
        GameObject* target = i < targets.size() ? targets[i].get() : nullptr;
        if (!target) {
            Debug::LogError(owner + ": the target of " + calls[i].method + " is missing or destroyed");
            continue;
        }
        SendMessage(*target, calls[i].method, calls[i].argument);
    }
}

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable)
        .Field("onClickTargets", &Button::onClickTargets)
        .Field("onClickCalls", &Button::onClickCalls)
        .Method("Press", &Button::Press);
}

void Button::Awake() { gameObject().UseRectTransform(); }

void Button::AddPersistentCall(GameObject& target, std::string method, MessageArg argument) {
    onClickTargets.emplace_back(&target);
    onClickCalls.push_back({std::move(method), std::move(argument)});
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::IsInteractable(gameObject()); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // A persistent call may destroy this button, so the reference is checked before onClick, a
    // member, is touched.
    const Ref<Button> self(this);
    RunPersistentCalls("Button \"" + name() + "\"", onClickTargets, onClickCalls);
    if (self.alive()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

std::string Button::label() const {
    std::string label;
    for (Text* text : gameObject().GetComponentsInChildren<Text>()) {
        if (!text->enabled()) continue;
        const std::string shown = text->GetParsedText();
        // Skipping empty texts avoids doubled spaces: "Buy", "" and "5" give "Buy 5".
        if (shown.empty()) continue;
        if (!label.empty()) label += ' ';
        label += shown;
    }
    return label;
}

}  // namespace engine
