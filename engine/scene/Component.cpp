/*
 * Answers for a component by way of its game object and World: name, transform and activity come
 * from the object, while routines run in the World's scheduler with this component as their owner.
 * Timed calls are built on those routines: Invoke starts one that waits and then looks the method
 * up by name, and timed_calls_ keeps its handle for CancelInvoke and IsInvoking.
 */
#include "engine/scene/Component.h"

#include "engine/core/ReadableChanges.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Transform.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo& type = detail::BuildType<Component, Component>("Component", 0);
    return type;
}

Component::~Component() = default;

Transform& Component::transform() const { return game_object_->transform(); }

const std::string& Component::name() const { return game_object_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    ReadableChanges::Note();
    Lifecycle::SyncEnabled(*this);
}

bool Component::isActiveAndEnabled() const { return alive() && enabled_ && game_object_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!alive() || !game_object_->activeInHierarchy() || game_object_->isTemplate()) {
        game_object_->world().log().Write(LogLevel::Error, "Routine couldn't be started because \"" + name() +
                                                               "\" is inactive or destroyed");
        return {};
    }
    return game_object_->world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) { game_object_->world().routines().Stop(handle); }

// Calls pending from Invoke are routines of this component too, so they end here as well.
void Component::StopAllRoutines() { game_object_->world().routines().StopAllOf(this); }

namespace {

// Takes the name by value: the coroutine outlives the call that made it, and a reference could
// dangle during the wait.
Routine CallLater(Component* component, std::string method, float seconds) {
    co_await Wait(seconds);
    if (!CallMethod(*component, method)) {
        Debug::LogError("Invoke: " + component->GetType().name() + " has no method " + method);
    }
}

}  // namespace

void Component::Invoke(std::string method, float seconds) {
    // Dropping finished calls here keeps repeated Invokes from growing the list without end.
    std::erase_if(timed_calls_, [](const auto& call) { return !call.second.running(); });
    // The routine belongs to this component, so it ends with it.
    RoutineHandle handle = StartRoutine(CallLater(this, method, seconds));
    timed_calls_.emplace_back(std::move(method), std::move(handle));
}

void Component::CancelInvoke(std::string_view method) {
    for (auto& [name, handle] : timed_calls_) {
        if (method.empty() || name == method) StopRoutine(handle);
    }
    std::erase_if(timed_calls_, [](const auto& call) { return !call.second.running(); });
}

// An empty name is no wildcard here, unlike in CancelInvoke.
bool Component::IsInvoking(std::string_view method) const {
    for (const auto& [name, handle] : timed_calls_) {
        if (name == method && handle.running()) return true;
    }
    return false;
}

}  // namespace engine
