#pragma once
// The start-up of the persistent services object (consent, ads, rating). It
// runs once per process beside the hub's start-up and meets it only through
// the flags: it binds its singletons once the hub hooked the error log, and
// starts its services once the hub bound its own and the assets answered. The
// object then survives every reload of "Game"; the copy a reload brings along
// removes itself.
#include "engine/core/WorldLocal.h"
#include "engine/scene/Component.h"

namespace zorbel {

class PersistentServicesStartup : public engine::Component {
    ENGINE_COMPONENT(PersistentServicesStartup, engine::Component)

public:
    // Set once the persistent singletons are bound; never cleared.
    static inline engine::WorldLocal<bool> persistent_instances_set{false};

    static constexpr float start_delay = 0.5f;

protected:
    void Start() override;

private:
    engine::Routine StartUp();
    void BindInstances();
};

}  // namespace zorbel
