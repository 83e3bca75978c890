#include "core/FastStart.h"

#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "framework/LogError.h"


namespace zorbel {

void FastStart::Start() { StartRoutine(DelayedStart()); }

engine::Routine FastStart::DelayedStart() {
    co_await engine::Wait(boot_delay);
    // Loading "Game" destroys this object, and this routine with it; only a
    // failed load comes back here.
    const std::shared_ptr<engine::SceneLoad> load = engine::World::Current().scenes().LoadSceneAsync("Game");
    // A named waiter: a temporary in the co_await expression that holds the
    // load would be destroyed twice by this compiler.
    engine::WaitUntil loaded = engine::Until([raw = load.get()] { return raw->isDone; });
    co_await loaded;
    if (!load->status) {
        LogError("ERROR: cannot load the game: " + load->status.error().message);
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::FastStart);
