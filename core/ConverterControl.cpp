#include "core/ConverterControl.h"

#include "core/MainController.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "framework/LogError.h"

#include <string>

namespace zorbel {

void ConverterControl::StartUpdating() {
    auto& prefs = engine::World::Current().prefs();
    const int version = prefs.GetInt("update_version", 0);
    if (version == 0) {
        prefs.SetInt("update_version", current_update_version);
    } else if (version != current_update_version) {
        // No conversion from any other format exists. Staying on the
        // connecting screen would lock the player out, so the state is read as
        // the current format and the stored number is left for a later fix.
        LogError("ERROR: unknown update_version " + std::to_string(version) +
                                 ", going on as version " + std::to_string(current_update_version));
    }
    if (auto* hub = MainController::Instance.get()) {
        hub->HideConnectingsScreen();
        hub->SetupComplete();
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ConverterControl);
