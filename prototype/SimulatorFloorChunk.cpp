/*
 * Shows a floor tile in whichever copy of the map lies nearest the focus, and carries its fighters
 * along. SimulatorLogic's view pass asks CheckInView and DistFromView about the possible copies,
 * moves the tile with UpdateVirtualOffset, and calls UpdateInView when visibility changes. The
 * tile's current coordinates and its key in floor_chunks have to change together, since fighters
 * look chunks up by key.
 */
#include "prototype/SimulatorFloorChunk.h"

#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "prototype/SimulatorFighter.h"
#include "prototype/SimulatorLogic.h"

#include <algorithm>
#include <cmath>

namespace zorbel {

void SimulatorFloorChunk::Reflect(engine::TypeBuilder<SimulatorFloorChunk>&) {}

void SimulatorFloorChunk::UpdateInView(bool in_view_now) {
    in_view = in_view_now;
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(in_view);
    for (const auto& fighter : fighters_within) {
        if (SimulatorFighter* alive = fighter.get()) alive->UpdateInView(in_view);
    }
}

// Offsets count from the copy the focus is in, so virtual_x is added before the limit is tested:
// with virtual_x 1 and a limit of 1, offset 1 would be copy 2 and is refused. The viewport reaches
// equally far to both sides in x but has separate depths behind and ahead in z.
bool SimulatorFloorChunk::CheckInView(int32_t o_x, int32_t o_z) const {
    const SimulatorLogic* world = SimulatorLogic::Instance.get();
    if (world == nullptr) return false;
    const int32_t w = world->max_virtual_w;
    if (std::abs(o_x + world->virtual_x) > w || std::abs(o_z + world->virtual_z) > w) return false;
    const int32_t x = original_chunk_x + o_x * SimulatorLogic::map_w_chunks;
    const int32_t z = original_chunk_z + o_z * SimulatorLogic::map_w_chunks;
    return world->focus_chunk_x - world->viewport_W <= x && x <= world->focus_chunk_x + world->viewport_W &&
           world->focus_chunk_z - world->viewport_back <= z && z <= world->focus_chunk_z + world->viewport_forward;
}

float SimulatorFloorChunk::DistFromView(int32_t o_x, int32_t o_z) const {
    const SimulatorLogic* world = SimulatorLogic::Instance.get();
    if (world == nullptr) return 0;
    const float dx = static_cast<float>(original_chunk_x + o_x * SimulatorLogic::map_w_chunks - world->focus_chunk_x);
    const float dz = static_cast<float>(original_chunk_z + o_z * SimulatorLogic::map_w_chunks - world->focus_chunk_z);
    return std::sqrt(dx * dx + dz * dz);
}

void SimulatorFloorChunk::UpdateVirtualOffset(int32_t o_x, int32_t o_z) {
    if (o_x == virtual_offset_x && o_z == virtual_offset_z) return;
    SimulatorLogic* world = SimulatorLogic::Instance.get();
    if (world == nullptr) return;
    virtual_offset_x = o_x;
    virtual_offset_z = o_z;
    // Within one view pass another chunk may already have moved into this key.
    auto held = world->floor_chunks.find(SimulatorLogic::ChunkKey(curr_chunk_x, curr_chunk_z));
    if (held != world->floor_chunks.end() && held->second.get() == this) world->floor_chunks.erase(held);
    // Read before the tile moves, as the fighters' shift is measured from it.
    const glm::vec3 old_place = transform().position();
    curr_chunk_x = original_chunk_x + o_x * SimulatorLogic::map_w_chunks;
    curr_chunk_z = original_chunk_z + o_z * SimulatorLogic::map_w_chunks;
    world->floor_chunks[SimulatorLogic::ChunkKey(curr_chunk_x, curr_chunk_z)] = this;
    const float width = static_cast<float>(SimulatorLogic::chunk_width);
    const glm::vec3 new_place{width * static_cast<float>(curr_chunk_x), 0, width * static_cast<float>(curr_chunk_z)};
    // Each fighter keeps its place on the tile: with a map of 2 chunks, each 5 wide, going from
    // offset 0 to 1 adds 10 units. Their stored chunk coordinates stay old until their next
    // CalcChunk.
    for (const auto& fighter : fighters_within) {
        if (SimulatorFighter* alive = fighter.get())
            alive->ShiftToNewPosition(alive->transform().position() - old_place + new_place);
    }
    transform().SetPosition(new_place);
}

// Also sweeps out references to fighters that no longer exist. A fighter that is not in the list
// does no harm.
void SimulatorFloorChunk::Remove(const SimulatorFighter& fighter) {
    std::erase_if(fighters_within, [&](const engine::Ref<SimulatorFighter>& held) {
        return held.get() == &fighter || !held.alive();
    });
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::SimulatorFloorChunk);
