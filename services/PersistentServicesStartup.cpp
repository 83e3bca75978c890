/*
 * Brings the services up in one routine: bind the singletons, mark them bound, make the object
 * permanent, wait for the hub and the assets, then start content, ads and rating in that order
 * with a frame between them. The routine and Start share persistent_instances_set, by which Start
 * recognises a later copy.
 */
#include "services/PersistentServicesStartup.h"

#include "core/MainController.h"
#include "core/InstanceBinding.h"
#include "engine/scene/GameObject.h"
#include "framework/ResourceControl.h"
#include "services/AdvertControl.h"
#include "services/AdvertsMediation.h"
#include "services/AdvertsSecondary.h"
#include "services/PersistentContent.h"
#include "services/RateAppControl.h"

namespace zorbel {
void PersistentServicesStartup::Start() {
    if (persistent_instances_set) {
        // A reload of "Game" brought a second copy; the first one keeps serving.
        engine::Destroy(gameObject());
        return;
    }
    StartRoutine(StartUp());
}

void PersistentServicesStartup::BindInstances() {
    engine::GameObject& holder = gameObject();
    BindInstance<PersistentContent>(holder);
    BindInstance<AdvertControl>(holder);
    BindInstance<AdvertsMediation>(holder);
    BindInstance<AdvertsSecondary>(holder);
    BindInstance<RateAppControl>(holder);
}

engine::Routine PersistentServicesStartup::StartUp() {
    co_await engine::Wait(start_delay);
    co_await engine::Until([] { return MainController::error_log_ready.get(); });

    BindInstances();
    co_await engine::EndOfFrame();

    // Set a frame after the binding, so whoever waits for the flag finds the instances in place.
    persistent_instances_set = true;
    engine::DontDestroyOnLoad(gameObject());

    co_await engine::Until([] { return MainController::instances_set.get(); });
    co_await engine::Until([] { return ResourceControl::assets_ready.get(); });

    // A null Instance skips just its own service; the ones after it still start.
    if (auto* content = PersistentContent::Instance.get()) content->Init();
    co_await engine::EndOfFrame();
    if (auto* adverts = AdvertControl::Instance.get()) adverts->TryInitAds();
    co_await engine::EndOfFrame();
    if (auto* rating = RateAppControl::Instance.get()) rating->Init();
    co_await engine::EndOfFrame();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::PersistentServicesStartup);
