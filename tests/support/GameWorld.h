#pragma once
// A device running the shipped game: a test World (simulated clock, fresh
// folders) with the asset pack of the repository installed, so a test can
// load "Game" and step through start-up exactly as the game does.
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel::testing {

class GameWorld {
public:
    // `adjust` may change the options (device language, app version, date)
    // before the World starts.
    explicit GameWorld(const std::function<void(engine::WorldOptions&)>& adjust = {});
    ~GameWorld();

    engine::World& world() { return *world_; }
    engine::KeyValueStore& prefs();

    // Loads the scene "Game" (the boot scene's work, without its wait).
    void LoadGame();
    // Steps frames until `done` holds, at most `max_frames`; true when it held.
    bool StepUntil(const std::function<bool()>& done, int max_frames = 1200);
    // Loads "Game" and steps until start-up has finished.
    bool StartUp();
    // True once the current hub has finished its start-up.
    static bool StartUpComplete();
    // The lines of the hub's error log still waiting for the overlay, oldest first.
    static std::vector<std::string> PendingErrorLines();
    // True when a line of the hub's error log, shown already or still waiting, contains `part`.
    static bool ErrorLogged(std::string_view part);

    // The calling thread's screen as the terminal prints it (without its marks).
    static std::string Screen();
    // A finger's press and release, through the pointer and the hit test, at
    // the centre of the topmost button or field the calling thread's screen
    // shows with exactly `text`; the next two frames take them. False,
    // pressing nothing, when the screen shows none.
    static bool PressOnScreen(const std::string& text);
    // PressOnScreen, then the two frames.
    bool TapOnScreen(const std::string& text);

private:
    engine::testing::TempFolder folder_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace zorbel::testing
