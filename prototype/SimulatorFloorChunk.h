#pragma once
// One tile of the crowd prototype's floor. It knows its place in the home copy
// of the map and the copy it is shown in now (the floor may wrap round), holds
// the fighters standing on it, and is shown only near the focus point.
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace zorbel {

class SimulatorFighter;

class SimulatorFloorChunk : public engine::Component {
    ENGINE_COMPONENT(SimulatorFloorChunk, engine::Component)

public:
    // Kept by the fighters themselves as they cross chunks.
    std::vector<engine::Ref<SimulatorFighter>> fighters_within;
    int32_t original_chunk_x = 0, original_chunk_z = 0;
    // original + virtual offset x map_w_chunks: its key in the world's chunk map.
    int32_t curr_chunk_x = 0, curr_chunk_z = 0;
    bool in_view = true;
    int32_t virtual_offset_x = 0, virtual_offset_z = 0;

    void UpdateInView(bool in_view);
    // Whether the chunk, shown in the map copy (o_x, o_z), lies in the viewport.
    bool CheckInView(int32_t o_x, int32_t o_z) const;
    // In chunks, from the focus chunk to the chunk shown in that copy.
    float DistFromView(int32_t o_x, int32_t o_z) const;
    // Moves the chunk, its key and its fighters to the map copy (o_x, o_z).
    void UpdateVirtualOffset(int32_t o_x, int32_t o_z);

    void Remove(const SimulatorFighter& fighter);

    static void Reflect(engine::TypeBuilder<SimulatorFloorChunk>& type);
};

}  // namespace zorbel
