#include "engine/ui/ServiceHost.h"

#include "engine/core/World.h"
#include "engine/scene/Scene.h"

#include <atomic>

namespace engine {

ENGINE_REGISTER_COMPONENT(ServiceHost);

namespace {
// The key of each World's handle on its host (World::locals).
constexpr char kFoundHost = 0;
}  // namespace

ServiceHost* ServiceHost::TryOf(World& world) {
    // The screen's size and the input are asked for many times a frame: the
    // thread's last answer goes first. A host outlives no World (it is
    // destroyed as its World shuts down), so a live one is the World's own.
    thread_local struct {
        const World* world = nullptr;
        Ref<ServiceHost> host;
    } last;
    if (last.world == &world) {
        if (ServiceHost* host = last.host.get()) return host;
    }
    // Kept by each World (a thread may run several in turn) while it lives.
    Ref<ServiceHost>& found = world.locals().Get<Ref<ServiceHost>>(&kFoundHost, {});
    if (ServiceHost* host = found.get()) {
        last = {&world, found};
        return host;
    }
    for (GameObject* root : world.scenes().persistentScene().rootObjects()) {
        if (!root->alive() || root->name() != kObjectName) continue;
        if (auto* host = root->GetComponent<ServiceHost>()) {
            found = Ref<ServiceHost>(host);
            last = {&world, found};
            return host;
        }
    }
    return nullptr;
}

size_t ServiceHost::NextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void ServiceHost::Place(size_t slot, std::shared_ptr<void> service) {
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::move(service);
}

ServiceHost& ServiceHost::Of(World& world) {
    if (ServiceHost* host = TryOf(world)) return *host;
    GameObject& object = GameObject::Create(kObjectName);
    DontDestroyOnLoad(object);
    return object.AddComponent<ServiceHost>();
}

}  // namespace engine
