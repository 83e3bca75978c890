/*
 * Takes the multicast lock on Android, and skips the call only when both its own flag and the
 * application say it is held.
 */
#include "services/PersistentContent.h"

#include "engine/core/Application.h"

namespace zorbel {

void PersistentContent::Init() {}

void PersistentContent::TryGetMulticastLock() {
    if (engine::Application::platform() != engine::PlatformKind::Android) return;
    if (_multicastLock && engine::Application::multicastLockHeld()) return;
    engine::Application::AcquireMulticastLock();
    _multicastLock = true;
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::PersistentContent);
