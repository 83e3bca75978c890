#pragma once

namespace engine {

// Puts the engine's own component types (UI, animation, media) in the type
// registry. Their registrations sit in a static library, whose unreferenced
// objects the linker drops; scenes name types before code touches them, so
// the scene loader calls this first.
void RegisterBuiltInComponents();

}  // namespace engine
