#pragma once
// A World on the simulated clock with a UI tree built from scene JSON, and
// taps and drags through the injected pointer.
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::testing {

class UiFixture : public ::testing::Test {
protected:
    TempFolder folder_;
    World world_{TestWorldOptions(folder_.path())};

    // Builds {"objects": [...]} into the active scene and runs a frame, so
    // that it has woken and been laid out.
    void Build(const std::string& scene_json) {
        auto roots = ParseSceneDescription(scene_json);
        ASSERT_TRUE(roots) << roots.error().message;
        Status built = BuildSceneObjects(*roots);
        ASSERT_TRUE(built) << built.error().message;
        world_.Step();
    }

    GameObject& Find(const std::string& path) {
        const auto slash = path.find('/');
        for (GameObject* root : world_.scenes().activeScene().rootObjects()) {
            if (root->name() != path.substr(0, slash)) continue;
            GameObject* found = slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
            if (found) return *found;
        }
        throw std::runtime_error("no object " + path);
    }

    Input& input() { return UiSystem::Of(world_).input(); }

    // A press and release at a point, each landing in a frame of its own.
    void Tap(glm::vec2 point) {
        input().InjectPointerDown(point);
        input().InjectPointerUp(point);
        world_.Step(2);
    }

    // Taps the screen reader's item of that text.
    void TapItem(const std::string& text) {
        for (const ScreenItem& item : ScreenText::Read()) {
            if (item.text == text) return Tap(item.center());
        }
        ADD_FAILURE() << "no item \"" << text << "\" on the screen:\n" << ScreenText::Format(ScreenText::Read());
    }

    std::string Screen() { return ScreenText::Format(ScreenText::Read()); }
};

}  // namespace engine::testing
