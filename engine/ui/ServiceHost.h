#pragma once
// The engine's own per-World state (screen, input and pointer events, the
// asset store) lives on one hidden object that survives scene loads, so that
// it is made, found and freed with its World, and two Worlds never share it.
#include "engine/scene/Component.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class ServiceHost : public Component {
    ENGINE_COMPONENT(ServiceHost, Component)
public:
    static constexpr const char* kObjectName = "Engine Services";

    // The World's host, made on first use.
    static ServiceHost& Of(World& world);
    // The host if there is one: never makes one (a World shutting down must
    // not grow new objects).
    static ServiceHost* TryOf(World& world);

    // The World's service of type T, made on first use as T(World&).
    template <class T>
    static T& Get(World& world) {
        ServiceHost& host = Of(world);
        auto it = host.services_.find(typeid(T));
        if (it == host.services_.end()) {
            it = host.services_.emplace(typeid(T), std::make_shared<T>(world)).first;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    static void Set(World& world, std::shared_ptr<T> service) {
        Of(world).services_[typeid(T)] = std::move(service);
    }
    // The service if it exists; makes nothing.
    template <class T>
    static T* Find(World& world) {
        ServiceHost* host = TryOf(world);
        if (!host) return nullptr;
        auto it = host->services_.find(typeid(T));
        return it == host->services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

protected:
    void OnDestroy() override { services_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
