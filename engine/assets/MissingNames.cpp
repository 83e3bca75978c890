/*
 * Keeps, per World, a set of names that were asked for and not found. ReportKey sorts a pack key
 * into a kind and passes it to Report, which stores it in the current World's MissingNames
 * service; Of reads the set back.
 */
#include "engine/assets/MissingNames.h"

#include "engine/core/World.h"
#include "engine/ui/ServiceHost.h"

namespace engine {

std::string_view MissingKindName(MissingKind kind) {
    switch (kind) {
        case MissingKind::clip: return "clip";
        case MissingKind::window: return "window";
        case MissingKind::sound: return "sound";
        case MissingKind::sprite: return "sprite";
        case MissingKind::asset: break;
    }
    return "asset";
}

MissingKind MissingNames::KindOfKey(std::string_view key) {
    // The folder is tested before the extensions: "Assets/WindowTemplates/Shop.png" counts as a
    // window, not a sprite.
    if (key.starts_with("Assets/WindowTemplates/")) return MissingKind::window;
    if (key.ends_with(".clip.json")) return MissingKind::clip;
    if (key.ends_with(".mp3")) return MissingKind::sound;
    if (key.ends_with(".png") || key.ends_with(".webp")) return MissingKind::sprite;
    return MissingKind::asset;
}

void MissingNames::Report(MissingKind kind, std::string_view name, std::string_view where) {
    World* world = World::TryCurrent();
    if (world == nullptr || ServiceHost::TryOf(*world) == nullptr) return;
    // A set, so the same kind, name and place reported twice is kept once.
    ServiceHost::Get<MissingNames>(*world).names_.insert({kind, std::string(name), std::string(where)});
}

void MissingNames::ReportKey(std::string_view key) { Report(KindOfKey(key), key); }

const std::set<MissingName>& MissingNames::Of(World& world) {
    // The result is a reference, so the empty case needs a set that outlives the call.
    static const std::set<MissingName> none;
    const MissingNames* names = ServiceHost::Find<MissingNames>(world);
    return names ? names->names_ : none;
}

}  // namespace engine
