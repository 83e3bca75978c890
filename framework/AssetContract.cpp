/*
 * Keeps the registered contract lists in one shared vector and records the objects a list expects.
 */
#include "framework/AssetContract.h"

#include "engine/scene/GameObject.h"

namespace zorbel {
namespace {

// Built on the first call, so a list registered during static initialisation finds the vector
// ready whatever the file order.
std::vector<AssetContract::Registered>& Lists() {
    static std::vector<AssetContract::Registered> lists;
    return lists;
}

}  // namespace

void AssetContract::Object(std::string what, engine::GameObject* object, Lookups lookups) {
    objects_.push_back({std::move(what), engine::Ref<engine::GameObject>(object), std::move(lookups)});
}

bool AssetContract::Register(std::string_view owner, List list) {
    Lists().push_back({owner, list});
    return true;
}

const std::vector<AssetContract::Registered>& AssetContract::All() { return Lists(); }

}  // namespace zorbel
