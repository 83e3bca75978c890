/*
 * Asks the preference store to save; a failure is logged and goes no further, so callers get no
 * result.
 */
#include "framework/SavePrefs.h"

#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "framework/LogError.h"

#include <string>

namespace zorbel {

void SavePrefs(std::string_view what) {
    if (engine::Status saved = engine::Prefs().Save(); !saved) {
        LogError("ERROR: cannot save " + std::string(what) + ": " + saved.error().message);
    }
}

}  // namespace zorbel
