/*
 * Builds the floor and the fighters, then moves a focus point by the keys and decides which chunks
 * are shown around it. Update reads the keys and places the camera; FixedUpdate applies the stored
 * input to the focus and regularly checks its chunk. When that changes, the view pass picks a map
 * copy for each chunk. Init's order matters: the floor sets the focus and the chunk map, the view
 * pass needs both as well as the viewport width, and fighters register in chunks that must already
 * exist.
 */
#include "prototype/SimulatorLogic.h"

#include "battle/CustomParticleSystem2.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "prototype/SimulatorFloorChunk.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace zorbel {
namespace {

constexpr float kFocusStep = 0.1f;
// At 0.1 units a step the focus moves at most 0.5 units between checks, far less than a chunk, so
// it cannot jump over one unnoticed.
constexpr int32_t kRecalcFocusEverySteps = 5;
constexpr float kFpsSmoothing = 0.1f;

// The focus point's chunk rule: truncated toward zero, then one less below
// zero, so -5 (exactly one chunk below) gives -2. Fighters truncate instead.
int32_t FocusChunkOf(float position) {
    const float q = position / static_cast<float>(SimulatorLogic::chunk_width);
    const int32_t truncated = static_cast<int32_t>(q);
    return q < 0 ? truncated - 1 : truncated;
}

// Moves the focus over the home copy of the map along one axis, counting the copies crossed.
void WrapAxis(int32_t& focus_chunk, float& focus_position, float& focus_y, int32_t& virtual_copy) {
    // Shifts by one map width at most, so it has to run before the focus gets further than that.
    // With 2 chunks of 5 units, chunk 2 at 10.2 becomes chunk 0 at 0.2 in the next copy, and chunk
    // -1 at -0.3 becomes chunk 1 at 9.7 in the one before.
    const int32_t w = SimulatorLogic::map_w_chunks;
    const float span = static_cast<float>(w * SimulatorLogic::chunk_width);
    if (focus_chunk >= w) {
        focus_chunk -= w;
        focus_position -= span;
        focus_y = 0;
        ++virtual_copy;
    } else if (focus_chunk < 0) {
        focus_chunk += w;
        focus_position += span;
        focus_y = 0;
        --virtual_copy;
    }
}

}  // namespace

void SimulatorLogic::Reflect(engine::TypeBuilder<SimulatorLogic>& type) {
    type.Field("singular_particle_template_quads", &SimulatorLogic::singular_particle_template_quads)
        .Field("particle_3d_mat", &SimulatorLogic::particle_3d_mat)
        .Field("floor_chunk_template", &SimulatorLogic::floor_chunk_template)
        .Field("simulator_fighter_template", &SimulatorLogic::simulator_fighter_template)
        .Field("fighter_projectile_template", &SimulatorLogic::fighter_projectile_template)
        .Field("fighter_bounce_y", &SimulatorLogic::fighter_bounce_y);
}

// Stores and lookups in floor_chunks share this format, for example "2,-1".
std::string SimulatorLogic::ChunkKey(int32_t x, int32_t z) { return std::to_string(x) + "," + std::to_string(z); }

// Takes height over width and gives the number of chunks shown to each side of the focus; wider
// screens get more. A 1920 x 1080 screen has 0.5625 and gets 5, the same screen upright has about
// 1.78 and gets 2.
int32_t SimulatorLogic::ViewportWidthFor(float r) {
    // Single precision throughout, so that exactly 2.66 or 0.52 lands on its own step.
    if (r >= 2.66f) return 1;
    if (r >= 1.28f) return 2;
    if (r >= 0.88f) return 3;
    if (r >= 0.66f) return 4;
    if (r >= 0.52f) return 5;
    return 6;
}

void SimulatorLogic::Init() {
    n_fighters_team_1 = 7;
    n_fighters_team_2 = 7;
    map_w_chunks = 2;
    infinite_scroll_enabled = false;
    max_virtual_w = CalculateVirtualWidth(n_fighters_team_1 + n_fighters_team_2);
    CreateFloorMeshes();
    // Both sides are cast before dividing: in whole numbers 1080 / 1920 would be 0 and give 6
    // instead of 5.
    viewport_W = ViewportWidthFor(static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width()));
    RecalcFocusChunk();
    CreateFighters();
}

// ---- The floor ---------------------------------------------------------------

void SimulatorLogic::CreateFloorMeshes() {
    // Set before the template check, so the map size is known even when no floor can be built. In
    // that case floor_chunks stays empty.
    map_w_units = chunk_width * map_w_chunks;
    if (!floor_chunk_template || floor_chunk_template->root() == nullptr) {
        engine::Debug::LogError("the simulator has no floor tile template");
        return;
    }
    // The tile is prepared once and then cloned, so the mesh and the random texture are not built
    // again per chunk. It stays inactive itself, which is why the clones are switched on below.
    engine::GameObject& tile = engine::Instantiate(*floor_chunk_template->root(), &gameObject());
    tile.SetName("simulator_floor(main template)");
    ModifyTemplate(tile, chunk_width);
    tile.SetActive(false);

    const float width = static_cast<float>(chunk_width);
    for (int32_t x = 0; x < map_w_chunks; ++x) {
        for (int32_t z = 0; z < map_w_chunks; ++z) {
            const std::string key = ChunkKey(x, z);
            engine::GameObject& copy = engine::Instantiate(tile, &gameObject());
            copy.SetName("simulator_floor(" + key + ")");
            auto& chunk = copy.AddComponent<SimulatorFloorChunk>();
            // Home and current coordinates start equal, matching a virtual offset of 0 and the key
            // the chunk is stored under.
            chunk.original_chunk_x = chunk.curr_chunk_x = x;
            chunk.original_chunk_z = chunk.curr_chunk_z = z;
            copy.transform().SetPosition({static_cast<float>(x) * width, 0, static_cast<float>(z) * width});
            copy.transform().SetRotation(glm::quat(1, 0, 0, 0));
            copy.transform().SetLocalScale({1, 1, 1});
            copy.SetActive(true);
            floor_chunks[key] = &chunk;
        }
    }
    const float centre = static_cast<float>(map_w_units) * 0.5f;
    focus_position = {centre, 0, centre};
}

// Builds W x W squares with four vertices of their own: a width of 5 gives 25 squares, 100
// vertices and 50 triangles. The texture has one pixel per square, so each square shows its own
// shade of grey.
void SimulatorLogic::ModifyTemplate(engine::GameObject& tile, int32_t W) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float w = static_cast<float>(W);
    for (int32_t i = 0; i < W; ++i) {
        for (int32_t k = 0; k < W; ++k) {
            const float x = static_cast<float>(i), z = static_cast<float>(k);
            // Taken before the corners are added, so the triangles refer to this square's
            // vertices: the second square starts at 4.
            const int first = static_cast<int>(mesh->vertices.size());
            for (const glm::vec3& corner : {glm::vec3(x, 0, z), glm::vec3(x + 1, 0, z), glm::vec3(x + 1, 0, z + 1),
                                            glm::vec3(x, 0, z + 1)}) {
                mesh->vertices.push_back(corner);
                mesh->uv.emplace_back(corner.x / w, corner.z / w);
            }
            // Corners 1 to 4 in that order: (1, 3, 2) and (1, 4, 3).
            for (int corner : {0, 2, 1, 0, 3, 2}) mesh->triangles.push_back(first + corner);
        }
    }
    mesh->RecalculateNormals();

    auto texture = std::make_shared<engine::Texture2D>(W, W);
    // Point filtering keeps the squares' edges sharp; smoothing would blend neighbouring greys.
    texture->filter_mode = engine::FilterMode::Point;
    for (int32_t y = 0; y < W; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            const float grey = engine::Random::Range(0.75f, 0.9f);
            texture->SetPixel(x, y, engine::Color(grey, grey, grey, 1));
        }
    }
    texture->Apply();

    auto* renderer = tile.GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) renderer = &tile.AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    // The template's material is the pack's: the tile takes its own copy, which every chunk then shares.
    renderer->material = std::make_shared<engine::Material>(renderer->material ? *renderer->material : engine::Material());
    renderer->material->set_main_texture(std::move(texture));
}

// ---- The focus and the view pass ---------------------------------------------

void SimulatorLogic::RecalcFocusChunk() {
    const int32_t x = FocusChunkOf(focus_position.x);
    const int32_t z = FocusChunkOf(focus_position.z);
    // The view pass visits the whole floor, so it is skipped while the focus stays in its chunk.
    if (x == focus_chunk_x && z == focus_chunk_z) return;
    focus_chunk_x = x;
    focus_chunk_z = z;
    // Wrapping changes the chunk and the position together, so the next check computes the same
    // chunk again. It comes before the view pass, which reads the focus chunk and the copy counts.
    if (infinite_scroll_enabled) {
        WrapAxis(focus_chunk_x, focus_position.x, focus_position.y, virtual_x);
        WrapAxis(focus_chunk_z, focus_position.z, focus_position.y, virtual_z);
    }
    OnFocusChunkChanged();
}

void SimulatorLogic::OnFocusChunkChanged() {
    out_of_view_chunks.clear();
    // Taken first: a chunk moved to another map copy changes its key.
    std::vector<SimulatorFloorChunk*> chunks;
    chunks.reserve(floor_chunks.size());
    for (const auto& [key, chunk] : floor_chunks) {
        if (SimulatorFloorChunk* alive = chunk.get()) chunks.push_back(alive);
    }
    // The eight copies around the one holding the focus; that one is tested before the loop.
    static constexpr int32_t kWrapOffsets[][2] = {{0, 1},  {0, -1}, {-1, -1}, {-1, 0},
                                                  {-1, 1}, {1, -1}, {1, 0},   {1, 1}};
    for (SimulatorFloorChunk* chunk : chunks) {
        // Kept because in_view is overwritten below, and the renderer and fighters are told only
        // about a change.
        const bool was_in_view = chunk->in_view;
        bool found = chunk->CheckInView(0, 0);
        int32_t best_x = 0, best_z = 0;
        float best_distance = found ? chunk->DistFromView(0, 0) : 0.0f;
        if (infinite_scroll_enabled) {
            for (const auto& [o_x, o_z] : kWrapOffsets) {
                if (!chunk->CheckInView(o_x, o_z)) continue;
                const float distance = chunk->DistFromView(o_x, o_z);
                // On a tie the earlier candidate stays: with 2 chunks and the focus in chunk 0,
                // chunk 1 is one away both at home and in copy -1, and remains at home.
                if (!found || distance < best_distance) {
                    found = true;
                    best_x = o_x;
                    best_z = o_z;
                    best_distance = distance;
                }
            }
        }
        if (found) {
            chunk->in_view = true;
            chunk->UpdateVirtualOffset(best_x, best_z);
        } else {
            // A hidden chunk keeps its last copy and key, so its fighters can still find it.
            chunk->in_view = false;
            out_of_view_chunks.push_back(chunk);
        }
        if (chunk->in_view != was_in_view) chunk->UpdateInView(chunk->in_view);
    }
}

// ---- Camera, keys and frame rate ----------------------------------------------

void SimulatorLogic::Update() {
    MoveCamera();
    ReadKeys();
    RedrawFps();
}

void SimulatorLogic::MoveCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    // Position first, then LookAt, since the viewing direction depends on where the camera stands.
    camera->transform().SetPosition(focus_position + look_offset * zoom_amount);
    camera->transform().LookAt(focus_position);
}

void SimulatorLogic::ReadKeys() {
    const engine::Input& keys = engine::Input::Current();
    glm::vec3 held{0, 0, 0};
    if (keys.GetKey("w")) held += glm::vec3(0, 0, 1);
    if (keys.GetKey("s")) held += glm::vec3(0, 0, -1);
    if (keys.GetKey("a")) held += glm::vec3(-1, 0, 0);
    if (keys.GetKey("d")) held += glm::vec3(1, 0, 0);
    // Diagonals are brought to length 1, so w and d together give about 0.71 on each axis and move
    // no faster than one key. Opposite keys cancel to zero, which cannot be normalised.
    input = glm::length(held) > 1e-5f ? glm::normalize(held) : glm::vec3(0);
}

void SimulatorLogic::RedrawFps() {
    // A new frame counts for a tenth, which steadies the display. Starting from 0 with frames of
    // 0.02 s, the average is 0.002 and then 0.0038, so the first rates shown are too high.
    deltaTime += (engine::Time::deltaTime() - deltaTime) * kFpsSmoothing;
    engine::Text* text = fpsText.get();
    // Before the first timed frame there is no rate to show.
    if (text == nullptr || deltaTime <= 0) return;
    text->SetText(std::to_string(static_cast<int64_t>(std::ceil(1.0f / deltaTime))) + " FPS");
    text->clock = true;
}

// The check runs when the timer is at 0, sets it to 5 and at once lowers it to 4, which makes it
// due again on the fifth step after.
void SimulatorLogic::FixedUpdate() {
    focus_position += input * kFocusStep;
    if (recalc_focus_chunk_timer <= 0) {
        RecalcFocusChunk();
        recalc_focus_chunk_timer = kRecalcFocusEverySteps;
    }
    --recalc_focus_chunk_timer;
}

namespace {

// The battle's emitter draws its quads with the prototype's particle.
QuadParticleLook PrototypeParticles() {
    // Without a running simulator the look is left empty.
    const SimulatorLogic* simulator = SimulatorLogic::Instance.get();
    if (!simulator) return {};
    return {simulator->singular_particle_template_quads, simulator->particle_3d_mat};
}

}  // namespace

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::SimulatorLogic);
// Passes the function and not its result, so the particle and material are looked up when it is
// called.
ZORBEL_QUAD_PARTICLES(&zorbel::PrototypeParticles);
