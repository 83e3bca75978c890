/*
 * Forwards each call to the World of the calling thread and keeps no state of its own, so the same
 * call can answer differently on two threads. Strings and paths are returned by reference and must
 * be copied to outlast their World.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine::Application {

PlatformKind platform() { return World::Current().device().platform; }
const std::string& systemLanguage() { return World::Current().device().language; }
const std::string& version() { return World::Current().device().app_version; }
const std::filesystem::path& persistentDataPath() { return World::Current().dataFolder(); }
const std::filesystem::path& temporaryCachePath() { return World::Current().cacheFolder(); }
int targetFrameRate() { return World::Current().options().target_frame_rate; }
void SetTargetFrameRate(int fps) { World::Current().SetTargetFrameRate(fps); }

void OpenURL(std::string url) { World::Current().OpenURL(std::move(url)); }
void Quit() { World::Current().Quit(); }

// Does not nest: after two acquires and one release the lock is not held, with counts of 2 and 1.
void AcquireMulticastLock() {
    MulticastLockRecord& lock = World::Current().multicastLock();
    lock.held = true;
    ++lock.acquire_count;
}

void ReleaseMulticastLock() {
    MulticastLockRecord& lock = World::Current().multicastLock();
    lock.held = false;
    ++lock.release_count;
}

bool multicastLockHeld() { return World::Current().multicastLock().held; }

}  // namespace engine::Application
