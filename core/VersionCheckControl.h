#pragma once
// The content version check and the game's updates, on the hub's object in
// the game scene: the check that guards the combining screen and the arena
// (the host's version file against the version this build understands), the
// update screen it opens for a newer host, and the update reminder of start-up.
#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class DateTime;
}  // namespace engine

namespace zorbel {

class VersionCheckControl : public engine::Component {
    ENGINE_COMPONENT(VersionCheckControl, engine::Component)

public:
    static inline thread_local engine::Ref<VersionCheckControl> Instance;
    // Days an app version may go without the update reminder.
    static constexpr double update_reminder_days = 21;

    // --- The version check: exactly one of its three outcomes answers each check.
    void CheckVersion(std::function<void()> on_complete, std::function<void()> on_failed);
    void VersionCheckSucceed();
    void VersionCheckFailed();
    void ShowUpdateNowScreen();
    void PressUpdateGame();

    // --- The update reminder of start-up, at most once per reminder period.
    bool TryShowUpdateGamePopup();
    void NoteMustUpdateBy(const engine::DateTime& must_update_by);

    static void Reflect(engine::TypeBuilder<VersionCheckControl>& type);

private:
    std::function<void()> on_version_check_complete_;
    std::function<void()> on_version_check_failed_;
};

}  // namespace zorbel
