#include "engine/ui/ServiceHost.h"

#include "engine/core/World.h"
#include "engine/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ServiceHost);

ServiceHost* ServiceHost::TryOf(World& world) {
    // Looked up rather than cached: a thread may run several Worlds in turn.
    for (GameObject* root : world.scenes().persistentScene().rootObjects()) {
        if (!root->alive() || root->name() != kObjectName) continue;
        if (auto* host = root->GetComponent<ServiceHost>()) return host;
    }
    return nullptr;
}

ServiceHost& ServiceHost::Of(World& world) {
    if (ServiceHost* host = TryOf(world)) return *host;
    GameObject& object = GameObject::Create(kObjectName);
    DontDestroyOnLoad(object);
    return object.AddComponent<ServiceHost>();
}

}  // namespace engine
