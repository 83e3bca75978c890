/*
 * Builds a World with the game's assets and pack settings in a temporary folder, then drives it
 * frame by frame. Start-up loads the scene and steps until the hub's marks hold "setup_complete".
 * The static helpers need no GameWorld: they ask the current hub, screen or UI system, and answer
 * false or empty where there is no hub. Pointer presses are only queued, so they take effect once
 * frames are stepped.
 */
#include "tests/support/GameWorld.h"

#include "core/MainController.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/PackSettings.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorbel::testing {

GameWorld::GameWorld(const std::function<void(engine::WorldOptions&)>& adjust) {
    engine::WorldOptions options = engine::testing::TestWorldOptions(folder_.path(), "game");
    options.device.app_version = "1.0.0";
    // Runs after the defaults are set, so a test can replace any of them, the app version
    // included.
    if (adjust) adjust(options);
    world_ = std::make_unique<engine::World>(std::move(options));
    // A World on a thread of its own is set up on that thread.
    world_->Invoke([this] {
        const engine::Status installed =
            engine::AssetStore::Install(*world_, std::filesystem::path(ZORBEL_SOURCE_DIR) / "assets");
        EXPECT_TRUE(installed) << (installed ? "" : installed.error().message);
        const engine::Status settings = engine::PackSettings::Of(*world_).Load();
        EXPECT_TRUE(settings) << (settings ? "" : settings.error().message);
        // No test reaches a geolocation service outside the machine: the age gate's
        // lookup fails at once unless a test points it at a loopback host.
        engine::PackSettings::Of(*world_).Override("geolocation_service", "");
    });
}

GameWorld::~GameWorld() = default;

engine::KeyValueStore& GameWorld::prefs() { return world_->prefs(); }

void GameWorld::LoadGame() {
    // Invoke runs the load on the World's own thread, should it have one, and hands the status
    // back to the test's thread for the assertion. ASSERT_TRUE returns from the function it stands
    // in, so this one has to be void.
    const engine::Status loaded = world_->Invoke([this] { return world_->scenes().LoadScene("Game"); });
    ASSERT_TRUE(loaded) << (loaded ? "" : loaded.error().message);
}

// Asks `done` before each frame and once more after the last, so a condition met by the final
// frame counts. With max_frames 2, `done` runs at most three times and the World steps at most
// twice; with 0 it is asked once and nothing steps.
bool GameWorld::StepUntil(const std::function<bool()>& done, int max_frames) {
    for (int frame = 0; frame < max_frames; ++frame) {
        if (done()) return true;
        world_->Step();
    }
    return done();
}

bool GameWorld::StartUpComplete() {
    const MainController* hub = MainController::Instance.get();
    if (hub == nullptr) return false;
    const auto& marks = hub->startup_marks();
    return std::any_of(marks.begin(), marks.end(), [](const auto& mark) { return mark.stage == "setup_complete"; });
}

std::vector<std::string> GameWorld::PendingErrorLines() {
    MainController* hub = MainController::Instance.get();
    return hub ? hub->error_log->new_logs() : std::vector<std::string>{};
}

bool GameWorld::ErrorLogged(std::string_view part) {
    MainController* hub = MainController::Instance.get();
    if (!hub) return false;
    // Matches any part of a line, so an empty `part` is found as soon as there is one line.
    const auto contains = [&](const std::string& line) { return line.find(part) != std::string::npos; };
    const auto& past = hub->error_log->past_logs();
    const auto pending = hub->error_log->new_logs();
    return std::any_of(past.begin(), past.end(), contains) || std::any_of(pending.begin(), pending.end(), contains);
}

bool GameWorld::StartUp() {
    LoadGame();
    return StepUntil(StartUpComplete);
}

std::string GameWorld::Screen() { return engine::ScreenText::Format(engine::ScreenText::Read()); }

bool GameWorld::PressOnScreen(const std::string& text) {
    const std::vector<engine::ScreenItem> items = engine::ScreenText::Read();
    const engine::ScreenItem* target = nullptr;
    for (const engine::ScreenItem& item : items) {
        // The strict comparison keeps the first of several matches on the same layer, and a higher
        // one replaces it.
        if (item.tappable() && item.text == text && (!target || item.layer > target->layer)) target = &item;
    }
    if (!target) return false;
    engine::Input& input = engine::UiSystem::Current().input();
    input.InjectPointerDown(target->center());
    input.InjectPointerUp(target->center());
    return true;
}

bool GameWorld::TapOnScreen(const std::string& text) {
    if (!PressOnScreen(text)) return false;
    world_->Step(2);
    return true;
}

}  // namespace zorbel::testing
