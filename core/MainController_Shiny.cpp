// The shiny kinds' display materials.
#include "core/MainController.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"

namespace zorbel {

std::shared_ptr<const engine::Material> MainController::ShinyToMaterial(const std::string& shiny_str, bool arena) {
    if (shiny_str != "golden" && shiny_str != "diamond" && shiny_str != "iridescent") return nullptr;
    engine::AssetStore* store = engine::AssetStore::Current();
    if (store == nullptr) return nullptr;
    const std::string key = "Assets/Materials/Shiny/" + shiny_str + (arena ? " arena" : "") + ".mat.json";
    auto loaded = store->LoadNow<engine::Material>(key);
    if (!loaded) {
        LogError("ERROR - no shiny material " + key + ": " + loaded.error().message);
        return nullptr;
    }
    return *loaded;
}

}  // namespace zorbel
