#pragma once
// The engine's side of the component lifecycle: who gets which hook when.
// Internal to engine/scene and engine/core.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct Lifecycle {
    using Hook = void (Component::*)();

    // Runs one hook; an exception escaping it goes to the engine log.
    static void Call(Component& component, Hook hook, const char* hook_name);
    static void CallAwake(Component& c) { Call(c, &Component::Awake, "Awake"); }
    static void CallStart(Component& c) { Call(c, &Component::Start, "Start"); }
    static void CallFixedUpdate(Component& c) { Call(c, &Component::FixedUpdate, "FixedUpdate"); }
    static void CallUpdate(Component& c) { Call(c, &Component::Update, "Update"); }
    static void CallLateUpdate(Component& c) { Call(c, &Component::LateUpdate, "LateUpdate"); }
    // OnDestroy once, for a component that had its Awake.
    static void NotifyDestroyed(Component& c) {
        if (!c.awoken_ || c.destroy_sent_ || IsTransform(c)) return;
        c.destroy_sent_ = true;
        Call(c, &Component::OnDestroy, "OnDestroy");
    }

    // Awake (unless a batch holds it back), then OnEnable when enabled.
    static void Wake(Component& component);
    // OnEnable or OnDisable when the component's running state changed.
    static void SyncEnabled(Component& component);
    // After `root` may have become active or inactive in the hierarchy.
    static void RefreshSubtree(GameObject& root);

    static void Destroy(GameObject& object);
    static void Destroy(Component& component);
    static void KeepOnLoad(GameObject& object);
    // A component taken off its object outside Destroy (a replaced Transform):
    // dead to handles at once, freed with the frame's destroyed objects.
    static void Retire(World& world, std::unique_ptr<Component> component);

    static bool Runs(const Component& component);  // active, enabled, awake, not a template
    // The component starts or stops running (OnEnable or OnDisable is about to
    // be sent); the World's per-frame lists follow.
    static void SetRunning(Component& component, bool running);
    static void MarkDead(Component& component);
    // Sends OnRectTransformDimensionsChange to the object's components that take it.
    static void NotifyRectChanged(GameObject& object);
    static bool started(const Component& c) { return c.started_; }
    static void MarkStarted(Component& c) { c.started_ = true; }
    static bool IsTransform(const Component& c);

    template <class F>
    static void ForSubtree(GameObject& root, F&& visit) {
        visit(root);
        for (size_t i = 0; i < root.children_.size(); ++i) ForSubtree(*root.children_[i], visit);
    }
};

}  // namespace engine
