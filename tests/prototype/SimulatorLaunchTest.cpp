// The prototype's world as its entry launches it inside the shipped game: the
// floor of chunks, the focus point and the view pass, spawning under the cap,
// the counters, the camera and the keys.
#include "tests/prototype/SimulatorFixture.h"

#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "prototype/Fighter3D.h"
#include "prototype/Fighter3DInstance.h"
#include "prototype/SimulatorFloorChunk.h"

#include <gmock/gmock.h>

#include <set>

namespace zorbel::testing {
namespace {

using ::testing::UnorderedElementsAreArray;

// Throws for a missing key or a null chunk, so a test fails with the key in its message instead of
// dereferencing nothing.
SimulatorFloorChunk& Chunk(SimulatorLogic& world, const std::string& key) {
    auto found = world.floor_chunks.find(key);
    if (found == world.floor_chunks.end() || !found->second) throw std::runtime_error("no chunk " + key);
    return *found->second;
}

std::set<std::string> InView(const SimulatorLogic& world) {
    std::set<std::string> keys;
    for (const auto& [key, chunk] : world.floor_chunks) {
        if (chunk->in_view) keys.insert(key);
    }
    return keys;
}

TEST_F(SimulatorTest, LaunchHidesTheMenuAndBuildsTheFloorAndSevenAgainstSeven) {
    Launch();
    EXPECT_FALSE(MenuController::Instance->menu_bottom->activeSelf());
    EXPECT_FALSE(MenuController::Instance->menu_time_and_cogs->activeSelf());
    EXPECT_EQ(SimulatorLogic::map_w_units, 10);
    // Chunks are 5 units wide and the floor is 2 x 2, so its centre lies at 5 on both axes. That
    // is exactly where chunk 1 begins, and a positive exact multiple stays in its own chunk: 5 / 5
    // gives 1.
    EXPECT_EQ(world->focus_position, glm::vec3(5, 0, 5));
    EXPECT_EQ(world->focus_chunk_x, 1);
    EXPECT_EQ(world->focus_chunk_z, 1);
    EXPECT_EQ(world->viewport_W, 2);  // a 1080 x 2400 phone
    EXPECT_EQ(world->max_virtual_w, 0);
    EXPECT_THAT(InView(*world), UnorderedElementsAreArray({"0,0", "0,1", "1,0", "1,1"}));
    // Every chunk under the key of its place, sharing the one generated tile.
    const engine::MeshRenderer* first = Chunk(*world, "0,0").GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(first && first->mesh && first->material);
    // A tile has 25 squares, each with four corners of its own and two triangles of three indices:
    // 100 vertices and 150 indices. The loop below compares mesh pointers, so an equal copy of the
    // mesh would fail it.
    EXPECT_EQ(first->mesh->vertices.size(), 4u * 25u);
    EXPECT_EQ(first->mesh->triangles.size(), 6u * 25u);
    for (const auto& [key, chunk] : world->floor_chunks) {
        EXPECT_EQ(key, SimulatorLogic::ChunkKey(chunk->curr_chunk_x, chunk->curr_chunk_z));
        EXPECT_EQ(chunk->transform().position(), glm::vec3(5 * chunk->curr_chunk_x, 0, 5 * chunk->curr_chunk_z));
        EXPECT_EQ(chunk->gameObject().name(), "simulator_floor(" + key + ")");
        EXPECT_EQ(chunk->GetComponent<engine::MeshRenderer>()->mesh, first->mesh);
        EXPECT_EQ(chunk->GetComponent<engine::MeshRenderer>()->material->main_texture(), first->material->main_texture());
    }
    EXPECT_EQ(world->team_1_spawned, 7);
    EXPECT_EQ(world->team_2_spawned, 7);
    ASSERT_EQ(Fighters().size(), 14u);
    ASSERT_TRUE(world->counter_text_1 && world->counter_text_2);
    EXPECT_EQ(world->counter_text_1->text(), "7");
    EXPECT_EQ(world->counter_text_2->text(), "7");
    // The teams' creatures: records with moves to play, and their pictures.
    ASSERT_EQ(world->fighter_data.count("aurora x corn"), 1u);
    ASSERT_EQ(world->fighter_data.count("dragon x crow"), 1u);
    EXPECT_FALSE(world->fighter_data.at("aurora x corn")->attack_moves.empty());
    EXPECT_FALSE(world->fighter_data.at("dragon x crow")->attack_moves.empty());
    EXPECT_TRUE(world->team_1_img && world->team_2_img);
}

TEST_F(SimulatorTest, TheFocusChunkRoundsDownAndTheViewPassCullsChunks) {
    LaunchEmpty();
    SimulatorFighter& on_far_chunk = Place(1, 7, 2, {MoveOn("ENM")});  // in chunk 1,0
    struct Case {
        float x, z;
        int32_t chunk_x, chunk_z;
        std::vector<std::string> in_view;
    };
    // The chunk is the position divided by 5: 14.9 / 5 is 2.98 and gives 2, -0.1 gives -1, and -21
    // / 5 is -4.2 and gives -5. An exact negative multiple goes one lower still, as the third case
    // shows, so code that relies on plain flooring would be one chunk off there.
    const Case cases[] = {
        {14.9f, 5, 2, 1, {"0,0", "0,1", "1,0", "1,1"}},  // no chunk 2 exists; both columns within 2
        {-0.1f, 5, -1, 1, {"0,0", "0,1", "1,0", "1,1"}},
        {-5, 5, -2, 1, {"0,0", "0,1"}},                  // exactly -1 chunk gives -2
        {30, 5, 6, 1, {}},
        {5, -21, 1, -5, {"0,0", "1,0"}},                 // far ahead of the focus only row 0 is seen
        {5, -31, 1, -7, {}},
        {5, 40, 1, 8, {}},
    };
    for (const Case& c : cases) {
        world->focus_position = {c.x, 0, c.z};
        // Called directly rather than through a frame, so the results belong to exactly the focus
        // set above.
        world->RecalcFocusChunk();
        EXPECT_EQ(world->focus_chunk_x, c.chunk_x) << c.x;
        EXPECT_EQ(world->focus_chunk_z, c.chunk_z) << c.z;
        EXPECT_THAT(InView(*world), UnorderedElementsAreArray(c.in_view)) << c.x << ", " << c.z;
        // Each of the four chunks is either in view or in out_of_view_chunks, so the two counts
        // must add up to 4.
        EXPECT_EQ(world->out_of_view_chunks.size(), 4 - c.in_view.size());
        const bool far_shown = Chunk(*world, "1,0").in_view;
        EXPECT_EQ(Chunk(*world, "1,0").GetComponent<engine::MeshRenderer>()->enabled(), far_shown);
        // A fighter takes its visibility from the chunk it stands on: both the flag and the quad
        // that draws it must switch together with chunk 1,0.
        EXPECT_EQ(on_far_chunk.in_view, far_shown);
        EXPECT_EQ(on_far_chunk.fighter_3d->main_instance->quad_mesh->enabled(), far_shown);
    }
}

TEST_F(SimulatorTest, WrapAroundShowsAChunkInTheNearestMapCopyAndCountsCopiesCrossed) {
    LaunchEmpty();
    // A 4 x 4 floor shown up to one copy away.
    for (auto& [key, chunk] : world->floor_chunks) engine::Destroy(chunk->gameObject());
    world->floor_chunks.clear();
    // This is a static, so it outlives the world of this test; the last line sets it back to 2 for
    // the tests that follow. It has to change before CreateFloorMeshes, which then builds 16
    // chunks on a floor 20 units a side.
    SimulatorLogic::map_w_chunks = 4;
    world->CreateFloorMeshes();
    world->infinite_scroll_enabled = true;
    world->max_virtual_w = 1;
    SimulatorFighter& rider = Place(1, 2, 17, {MoveOn("ENM")});  // on chunk 0,3
    // z 17 / 5 is 3.4, so the rider stands in row 3. The test follows it from here, as its chunk
    // is the one that will move.
    ASSERT_EQ(rider.chunk_within.get(), &Chunk(*world, "0,3"));

    // From chunk 3,0 the home place of chunk 0,3 is three away on both axes. One copy right puts
    // its column at 0 + 4 = 4, and one copy back puts its row at 3 - 4 = -1, each only one away.
    // The shift is 20 units on each axis, which takes the rider from (2, 17) to (22, -3).
    world->focus_position = {19, 0, 2};  // chunk 3,0
    world->RecalcFocusChunk();
    // Chunk 0,3 is nearest in the copy to the right and behind: it moves there with its rider.
    ASSERT_EQ(world->floor_chunks.count("0,3"), 0u);
    SimulatorFloorChunk& moved = Chunk(*world, "4,-1");
    EXPECT_EQ(&moved, rider.chunk_within.get());
    EXPECT_EQ(moved.transform().position(), glm::vec3(20, 0, -5));
    EXPECT_EQ(rider.transform().position(), glm::vec3(22, 0, -3));
    EXPECT_TRUE(moved.in_view);
    // A tie keeps the home copy.
    EXPECT_EQ(Chunk(*world, "1,0").virtual_offset_x, 0);
    // A moved chunk is filed again under its new key and the old key goes, so the count stays 16
    // and each key still matches its chunk's current place.
    EXPECT_EQ(world->floor_chunks.size(), 16u);
    for (const auto& [key, chunk] : world->floor_chunks)
        EXPECT_EQ(key, SimulatorLogic::ChunkKey(chunk->curr_chunk_x, chunk->curr_chunk_z));

    // Crossing the floor's edge brings the focus back over the home copy.
    world->focus_position = {20.5f, 3, 2};
    // The floor is 20 units wide, so 20.5 becomes 0.5 in chunk 0, and virtual_x records the one
    // copy crossed to the right. The height of 3 is dropped to 0 in the same call.
    world->RecalcFocusChunk();
    EXPECT_EQ(world->focus_chunk_x, 0);
    EXPECT_FLOAT_EQ(world->focus_position.x, 0.5f);
    EXPECT_EQ(world->focus_position.y, 0);
    EXPECT_EQ(world->virtual_x, 1);
    SimulatorLogic::map_w_chunks = 2;
}

TEST(SimulatorRules, ViewportWidthFollowsTheScreensShape) {
    struct Case {
        float r;
        int32_t w;
    };
    // The ratio is height over width, so a taller screen shows fewer chunks across: 2400 / 1080 is
    // about 2.22 and gives 2, while 1536 / 2048 is 0.75 and gives 4.
    const Case cases[] = {{2400.0f / 1080.0f, 2}, {2.66f, 1}, {1.28f, 2}, {0.88f, 3}, {1536.0f / 2048.0f, 4},
                          {0.52f, 5}, {0.5f, 6}, {3, 1}};
    for (const Case& c : cases) EXPECT_EQ(SimulatorLogic::ViewportWidthFor(c.r), c.w) << c.r;
}

TEST(SimulatorRules, VirtualWidthCountsOddSquaresOfTheCap) {
    // A width of w copies to each side shows (2w + 1) squared floors of up to 500 fighters each:
    // 500 x 1 = 500, 500 x 9 = 4500, 500 x 25 = 12500. Each limit is tested together with the
    // number just above it.
    const std::pair<int32_t, int32_t> cases[] = {{14, 0},   {500, 0},    {501, 1},    {4500, 1},
                                                 {4501, 2}, {12500, 2},  {12501, 3},  {0, 0}};
    for (const auto& [n, w] : cases) EXPECT_EQ(SimulatorLogic::CalculateVirtualWidth(n), w) << n;
}

TEST_F(SimulatorTest, SpawningKeepsEachTeamUnderItsShareOfTheCap) {
    LaunchEmpty();
    // The 500 places are split by the fighters remaining, so 200 against 300 gives 200 and 300. A
    // share under 7 % is raised to 35 and the other team gets the remaining 465; that holds even
    // for 0 against 10.
    struct Case {
        int32_t remains_1, remains_2, cap_1, cap_2;
    };
    // In single precision: 1 against 99 gives 35 and 465, not 464.
    const Case cases[] = {{7, 7, 250, 250}, {1, 99, 35, 465}, {99, 1, 465, 35}, {0, 10, 35, 465}, {5, 495, 35, 465},
                          {200, 300, 200, 300}};
    for (const Case& c : cases) {
        world->team_1_remains = c.remains_1;
        world->team_2_remains = c.remains_2;
        EXPECT_EQ(world->TeamCap(1), c.cap_1) << c.remains_1 << " against " << c.remains_2;
        EXPECT_EQ(world->TeamCap(2), c.cap_2) << c.remains_1 << " against " << c.remains_2;
    }
    // A team number other than 1 or 2 has no places, so a spawn for it is refused.
    EXPECT_EQ(world->TeamCap(3), 0);
    EXPECT_FALSE(world->TrySpawn(3, false));

    // Nobody left to place, then the cap: 40 against 1000 allows team 1 its 7 %.
    world->team_1_remains = 0;
    world->team_2_remains = 10;
    EXPECT_FALSE(world->TrySpawn(1, false));
    world->team_1_remains = 40;
    world->team_2_remains = 1000;
    // 40 of 1040 is under 4 %, so the floor of 35 applies. With 40 remaining, the loop ends at the
    // cap before it runs out of fighters.
    int placed = 0;
    while (world->TrySpawn(1, false)) ++placed;
    EXPECT_EQ(placed, 35);
    EXPECT_EQ(world->team_1_spawned, 35);
    for (SimulatorFighter* fighter : Fighters()) {
        const glm::vec3 at = fighter->transform().position();
        EXPECT_TRUE(at.x >= 0 && at.x < 10 && at.z >= 0 && at.z < 10 && at.x == std::floor(at.x)) << at.x << "," << at.z;
    }
}

TEST_F(SimulatorTest, ADeathCountsDownAndARespawnLandsOutOfView) {
    LaunchEmpty();
    // -5 gives focus chunk -2, from which column 1 is out of sight. That leaves the two chunks of
    // column 1 as the places out of view for the respawn.
    world->focus_position = {-5, 0, 5};  // only the chunks of column 0 in view
    world->RecalcFocusChunk();
    world->team_1_remains = 2;
    ASSERT_TRUE(world->TrySpawn(1, false));
    // Held as a Ref because the fighter is destroyed during the test: alive() can still be asked
    // afterwards, which a plain pointer would not allow.
    engine::Ref<SimulatorFighter> first = Fighters().front();
    first->Die();
    first->Die();  // a second call changes nothing
    // 74 frames are 1.48 s and two more make 1.52 s, so the fighter's removal at about 1.5 s is
    // pinned from both sides.
    Step(74);
    EXPECT_TRUE(first.alive());
    Step(2);
    EXPECT_FALSE(first.alive());
    // 2 - 1 = 1: had the second Die counted, nobody would remain and no respawn could follow. The
    // respawn takes the dead fighter's place, which is why team_1_spawned is 1 again.
    EXPECT_EQ(world->team_1_remains, 1);
    EXPECT_EQ(world->counter_text_1->text(), "1");
    const auto fighters = Fighters();
    ASSERT_EQ(fighters.size(), 1u);
    EXPECT_EQ(world->team_1_spawned, 1);
    EXPECT_GE(fighters.front()->transform().position().x, 5);  // a chunk of column 1
}

TEST_F(SimulatorTest, TheKeysMoveTheFocusAndTheCameraFollows) {
    LaunchEmpty();
    engine::Input& input = engine::Input::Current();
    input.InjectKeyDown("d");
    input.InjectKeyDown("w");
    Step(11);  // the keys are read in the first frame, so ten steps move the focus
    input.InjectKeyUp("d");
    input.InjectKeyUp("w");
    Step(3);
    // A step is 0.1 units long in total, so on a diagonal each axis gets 0.1 / 1.414, about 0.071,
    // and ten steps give about 0.71. The tolerance below allows for roughly two steps more or
    // less, but the two axes must agree almost exactly.
    const float moved = 10 * 0.1f / std::sqrt(2.0f);
    EXPECT_NEAR(world->focus_position.x, 5 + moved, 0.15f);
    EXPECT_NEAR(world->focus_position.z, 5 + moved, 0.15f);
    EXPECT_NEAR(world->focus_position.x - 5, world->focus_position.z - 5, 1e-5f);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 offset = camera->transform().position() - world->focus_position;
    EXPECT_NEAR(offset.y, 2.5f, 1e-4f);
    EXPECT_NEAR(offset.z, -3.5f, 1e-4f);
    // The camera must look at the focus point itself: for unit vectors a dot product above 0.9999
    // means less than one degree between them.
    EXPECT_GT(glm::dot(camera->transform().forward(), -glm::normalize(offset)), 0.9999f);
    ASSERT_TRUE(world->fpsText);
    EXPECT_EQ(world->fpsText->text().substr(world->fpsText->text().size() - 4), " FPS");
}

}  // namespace
}  // namespace zorbel::testing
