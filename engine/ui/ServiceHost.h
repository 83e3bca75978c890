#pragma once
// The engine's own per-World state (screen, input and pointer events, the
// asset store) lives on one hidden object that survives scene loads, so that
// it is made, found and freed with its World, and two Worlds never share it.
#include "engine/scene/Component.h"

#include <cstddef>
#include <memory>
#include <vector>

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
        const size_t slot = SlotOf<T>();
        if (T* service = host.At<T>(slot)) return *service;
        // Made before it is placed: making it may place others.
        std::shared_ptr<void> made = std::make_shared<T>(world);
        host.Place(slot, std::move(made));
        return *host.At<T>(slot);
    }
    template <class T>
    static void Set(World& world, std::shared_ptr<T> service) {
        Of(world).Place(SlotOf<T>(), std::move(service));
    }
    // The service if it exists; makes nothing.
    template <class T>
    static T* Find(World& world) {
        ServiceHost* host = TryOf(world);
        return host ? host->At<T>(SlotOf<T>()) : nullptr;
    }

protected:
    void OnDestroy() override {
        // A service that asks for another while it goes finds none.
        std::vector<std::shared_ptr<void>> going = std::move(services_);
        services_.clear();
    }

private:
    // Each service type has a slot of its own in every host, numbered on first use:
    // the screen's size and the input are asked for many times a frame.
    static size_t NextSlot();
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    template <class T>
    T* At(size_t slot) const {
        return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
    }
    void Place(size_t slot, std::shared_ptr<void> service);

    std::vector<std::shared_ptr<void>> services_;
};

}  // namespace engine
