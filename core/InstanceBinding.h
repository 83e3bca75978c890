#pragma once
// Binding a controller's static Instance to the component on its holder
// object, as both start-ups do for their singletons.
#include "engine/scene/GameObject.h"
#include "framework/LogError.h"

namespace zorbel {

// Binds T::Instance (a handle, dead once the holder is gone) to the T on
// `holder`; a holder without one is a broken scene, so it is logged.
template <class T>
void BindInstance(engine::GameObject& holder) {
    T* found = holder.GetComponent<T>();
    T::Instance = found;
    if (found == nullptr) {
        LogError("ERROR: " + T::StaticType().name() + " missing on " + holder.name());
    }
}

}  // namespace zorbel
