#pragma once
// One World on the fuzzing thread, made on first use, for targets whose code
// reads the calling thread's World (object trees, pack settings).
#include "engine/core/World.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace zorbel::fuzz {

inline engine::World& FuzzWorld() {
    static const auto root = std::filesystem::temp_directory_path() / ("zorbel-fuzz-world-" + std::to_string(::getpid()));
    static const struct Cleanup {
        ~Cleanup() { std::filesystem::remove_all(root); }
    } cleanup;
    static engine::World world([] {
        engine::WorldOptions options;
        options.name = "Fuzz";
        options.thread = engine::WorldThread::Caller;
        options.data_folder = root / "data";
        options.cache_folder = root / "cache";
        options.random_seed = 1;
        return options;
    }());
    return world;
}

}  // namespace zorbel::fuzz
