// prefs.json is the game's own file, but a crash, a full disk or a hand edit can
// leave anything in it. Any bytes must load, dropping what does not fit, and
// whatever the store then saves must load again with nothing dropped.
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "fuzz/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = zorbel::fuzz::EmptyScratchFolder("prefs");
    if (!engine::WriteFileAtomic(folder / "prefs.json", std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    engine::EngineLog log;
    {
        engine::KeyValueStore store(folder, log);
        store.SetInt("fuzz_marker", 1);
        if (!store.Save()) __builtin_trap();
    }
    log.Clear();
    engine::KeyValueStore again(folder, log);
    if (again.GetInt("fuzz_marker") != 1 || log.Contains(engine::LogLevel::Error, "prefs")) __builtin_trap();
    return 0;
}
