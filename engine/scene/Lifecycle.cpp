/*
 * Decides when component hooks fire, from the state of the component and its object. Wake runs
 * Awake once, then passes to SyncEnabled, which compares Runs with enable_sent_ and sends OnEnable
 * or OnDisable only when they differ, so a repeated call sends nothing. RefreshSubtree applies
 * both down a tree after an activity change.
 */
#include "engine/scene/Lifecycle.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

void Lifecycle::Call(Component& component, Hook hook, const char* hook_name) {
    try {
        (component.*hook)();
    } catch (const std::exception& e) {
        component.gameObject().world().log().Write(
            LogLevel::Exception, std::string(e.what()) + " (in " + component.GetType().name() + "." + hook_name + " on \"" +
                                     component.name() + "\")");
    }
}

bool Lifecycle::IsTransform(const Component& c) { return c.GetType().IsA(Transform::StaticType()); }

bool Lifecycle::Runs(const Component& c) {
    // Requiring awoken_ keeps SyncEnabled from sending OnEnable to a component still waiting for
    // its Awake.
    return c.alive() && c.awoken_ && c.enabled_ && !c.gameObject().isTemplate() && c.gameObject().activeInHierarchy();
}

void Lifecycle::SetRunning(Component& c, bool running) {
    c.enable_sent_ = running;
    c.gameObject().world().RunningChanged(c);
}

void Lifecycle::MarkDead(Component& c) {
    c.MarkDead();
    c.gameObject().world().RunningChanged(c);
}

void Lifecycle::NotifyRectChanged(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.alive() && c.type_->HasHook(kHookRectChange)) Call(c, &Component::OnRectTransformDimensionsChange, "OnRectTransformDimensionsChange");
    }
}

void Lifecycle::Wake(Component& c) {
    GameObject& object = c.gameObject();
    if (!c.alive() || object.isTemplate() || !object.activeInHierarchy()) return;
    World& world = object.world();
    if (world.awake_batch_depth_ > 0) {
        // Reached twice during one batch, a component keeps its first place in the queue and is
        // not added again.
        if (std::find(world.awake_pending_.begin(), world.awake_pending_.end(), &c) == world.awake_pending_.end())
            world.awake_pending_.push_back(&c);
        return;
    }
    if (!c.awoken_) {
        // Set before the hook, so an Awake that leads back here cannot run a second time.
        c.awoken_ = true;
        CallAwake(c);
    }
    // Awake may have disabled the component or deactivated its object; the state is tested afresh,
    // and then no OnEnable follows.
    SyncEnabled(c);
}

void Lifecycle::SyncEnabled(Component& c) {
    const bool should_run = Runs(c);
    if (should_run && !c.enable_sent_) {
        // Recorded before the hook runs: if OnEnable deactivates its own object, the nested call
        // finds enable_sent_ true and sends the matching OnDisable.
        SetRunning(c, true);
        Call(c, &Component::OnEnable, "OnEnable");
    } else if (!should_run && c.enable_sent_) {
        SetRunning(c, false);
        Call(c, &Component::OnDisable, "OnDisable");
    }
}

void Lifecycle::RefreshSubtree(GameObject& root) {
    ForSubtree(root, [](GameObject& object) {
        const bool active = object.activeInHierarchy();
        // Hooks may add components; walk by index over what is there now.
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (!c.alive()) continue;
            if (active && !c.awoken_) Wake(c);
            else SyncEnabled(c);
            // Routines stop when the object goes inactive; disabling just the component does not
            // come through here.
            if (!active) object.world().routines().StopAllOf(&c);
        }
    });
}

void Lifecycle::Retire(World& world, std::unique_ptr<Component> component) {
    component->MarkDead();  // a Transform: in no per-frame list
    world.retired_.push_back(std::move(component));
}

}  // namespace engine
