// The game's entry point. For now it starts a World, runs its first frame and
// shuts it down cleanly.
#include "engine/core/World.h"

#include <cstdio>

int main() {
    engine::WorldOptions options;
    options.name = "zorbel";
    options.simulated_clock = false;
    options.log_to_stderr = true;
    engine::World world(options);
    world.Step();
    std::puts("zorbel: the World started and stopped cleanly; no game yet");
    return 0;
}
