// Rects and world matrices are kept between reads: after any sequence of
// changes (sizes, anchors, pivots, positions, rotations, scales, new parents,
// a Transform replaced by a RectTransform), every read agrees with the value
// worked out afresh from the parent chain.
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

// The rect and the world matrix from the raw values up the chain, nothing kept.
Rect FreshRect(const GameObject& object) {
    // The object must have a RectTransform. The recursion keeps to this by going up only to a
    // parent that has one.
    const RectTransform& rect = *object.rectTransform();
    const GameObject* up = object.parent();
    // A root, or a rect under a plain Transform, sees a parent of size 0, so its size is sizeDelta
    // alone.
    const glm::vec2 parent_size = up && up->rectTransform() ? FreshRect(*up).size() : glm::vec2(0);
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 200 *
    // 0.5 + 20 = 120.
    const glm::vec2 size = parent_size * (rect.anchorMax() - rect.anchorMin()) + rect.sizeDelta();
    // The rect is measured from its own pivot: 120 wide with the pivot at 0.5 starts at x = -60.
    return {-rect.pivot().x * size.x, -rect.pivot().y * size.y, size.x, size.y};
}

glm::vec3 FreshLocalPosition(const GameObject& object) {
    const RectTransform* rect = object.rectTransform();
    if (!rect) return object.transform().localPosition();
    const GameObject* up = object.parent();
    glm::vec2 anchor(0);
    if (up && up->rectTransform()) {
        const Rect area = FreshRect(*up);
        // The pivot picks the point between the two anchors from which anchoredPosition is
        // measured. In a parent running from -100 to 100, with anchors 0.25 and 0.75 and pivot
        // 0.5, it is -100 + 200 * 0.5 = 0.
        anchor = area.min() + area.size() * (rect->anchorMin() + (rect->anchorMax() - rect->anchorMin()) * rect->pivot());
    }
    const glm::vec2 xy = anchor + rect->anchoredPosition();
    // Anchors act on x and y only; z is taken as stored.
    return {xy.x, xy.y, rect->localPosition().z};
}

glm::mat4 FreshWorld(const GameObject& object) {
    const Transform& t = object.transform();
    // Read from the right: scale first, then rotation, then the move. Another order would let the
    // scale or the rotation change the position as well.
    const glm::mat4 local = glm::translate(glm::mat4(1), FreshLocalPosition(object)) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1), t.localScale());
    return object.parent() ? FreshWorld(*object.parent()) * local : local;
}

void ExpectNear(const glm::mat4& a, const glm::mat4& b, const char* what) {
    for (int c = 0; c < 4; ++c) {
        // The allowed error grows with the expected entry b, since float error does too: 0.001
        // near zero, about 0.1 at 100.
        for (int r = 0; r < 4; ++r) ASSERT_NEAR(a[c][r], b[c][r], 1e-3f * (1 + std::fabs(b[c][r]))) << what;
    }
}

void ExpectFresh(const GameObject& object) {
    if (const RectTransform* rect = object.rectTransform()) {
        const Rect kept = rect->rect(), fresh = FreshRect(object);
        ASSERT_FLOAT_EQ(kept.x, fresh.x) << object.name();
        ASSERT_FLOAT_EQ(kept.y, fresh.y) << object.name();
        ASSERT_FLOAT_EQ(kept.width, fresh.width) << object.name();
        ASSERT_FLOAT_EQ(kept.height, fresh.height) << object.name();
    }
    ExpectNear(object.transform().localToWorldMatrix(), FreshWorld(object), object.name().c_str());
}

class TransformCacheTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TransformCacheTest, EveryReadAgreesWithAFreshComputation) {
    testing::TempFolder folder;
    // Declared after the folder, so the World is destroyed first and its folder outlasts it.
    World world(testing::TestWorldOptions(folder.path()));
    // All choices come from this one generator, so a failing seed repeats the same sequence of
    // changes.
    std::mt19937 random(GetParam());
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    auto number = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    auto vec = [&](float low, float high) { return glm::vec2(number(low, high), number(low, high)); };

    std::vector<GameObject*> objects;
    auto pick = [&]() { return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(random)]; };
    for (int i = 0; i < 30; ++i) {
        // Parents come from the objects made so far, so the tree starts without loops. The first
        // object takes none, as pick needs a filled list.
        GameObject* parent = i == 0 ? nullptr : pick();
        const std::string name = "o" + std::to_string(i);
        // About a quarter are plain Transforms, so rects also turn up below parents that have no
        // rect.
        objects.push_back(chance(75) ? &GameObject::CreateUI(name, parent) : &GameObject::Create(name, parent));
    }

    for (int step = 0; step < 3000; ++step) {
        GameObject& object = *pick();
        // Fetched anew at each step, because UseRectTransform below may have replaced the
        // Transform that an earlier step saw.
        Transform& t = object.transform();
        RectTransform* rect = object.rectTransform();
        switch (std::uniform_int_distribution<int>(0, 11)(random)) {
            // Minimum anchors are drawn from the lower half and maximum ones from the upper, so
            // the two drawn here cannot cross.
            case 0: if (rect) rect->SetAnchorMin(vec(0, 0.5f)); break;
            case 1: if (rect) rect->SetAnchorMax(vec(0.5f, 1)); break;
            case 2: if (rect) rect->SetPivot(vec(0, 1)); break;
            case 3: if (rect) rect->SetSizeDelta(vec(-50, 300)); break;
            case 4: if (rect) rect->SetAnchoredPosition(vec(-100, 100)); else t.SetLocalPosition({vec(-5, 5), 1}); break;
            case 5: t.SetLocalPosition({vec(-100, 100), number(-1, 1)}); break;
            case 6: t.SetLocalEulerAngles({0, 0, number(-180, 180)}); break;
            case 7: t.SetLocalScale({number(0.5f, 2), number(0.5f, 2), 1}); break;
            case 8: {
                GameObject* parent = chance(10) ? nullptr : pick();
                // A parent from below the object would close a loop, and the fresh computations
                // would then climb it without end.
                if (!parent || !parent->IsChildOf(object)) object.SetParent(parent, chance(50));
                break;
            }
            // Sibling order plays no part in the fresh values, so this must leave every rect and
            // matrix as it was.
            case 9: object.SetSiblingIndex(0); break;
            case 10: if (rect) rect->SetOffsetMax(vec(-20, 20)); else object.UseRectTransform(); break;
            default: if (rect) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, number(10, 400)); break;
        }
        // Reads fill the caches here and there, so that later changes meet a
        // mix of kept and stale values; now and then everything is checked.
        if (chance(50)) ExpectFresh(*pick());
        if (step % 97 == 0) {
            for (const GameObject* each : objects) ExpectFresh(*each);
        }
        // An ASSERT inside ExpectFresh leaves only that function, so the loop has to stop itself;
        // otherwise one stale value would be reported over and over.
        if (::testing::Test::HasFatalFailure()) return;
    }
    world.Step();  // replaced Transforms go with the frame
}

INSTANTIATE_TEST_SUITE_P(Seeds, TransformCacheTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace engine
