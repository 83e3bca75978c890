#pragma once
// Builds stored object trees into a World: templates (never running, the
// source of Instantiate) and scenes. Objects come first, then components and
// their field values, and only then do the new components wake, so each one
// sees its whole authored tree in Awake.
#include "engine/assets/ObjectDescription.h"
#include "engine/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// A template tree; the caller owns it (Destroy it when done).
Result<GameObject*> BuildTemplate(const ObjectDescription& description);

// The objects of a scene, into the scene being loaded.
Status BuildSceneObjects(const std::vector<ObjectDescription>& roots);

// The pack's scenes by name: "Assets/X/Boot.scene.json" is the scene "Boot".
// This is the World's scene source once an asset store is installed.
Status LoadSceneFromPack(World& world, std::string_view name);
// The key of a scene name, or an error when the pack has none (or two).
Result<std::string> FindSceneKey(World& world, std::string_view name);

}  // namespace engine
