// The queue of rosters still to come, "lineup.txt", is the player's own file,
// which a crash, a disk fault or a hand edit can leave holding anything. Any
// file must give the next roster: its first line that is not blank, or one of
// the shipped rosters when it has none; the file left behind holds the rest,
// and the next start takes the one after.
#include "core/Roster.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/text/Text.h"
#include "fuzz/MaxLength.h"
#include "fuzz/ScratchFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A queue of every shipped roster, with room for many more.
ZORBEL_FUZZ_MAX_LENGTH(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> shipped = {"savanna.txt", "ocean.txt", "forest.txt"};
    const std::filesystem::path lineup = zorbel::fuzz::EmptyScratchFolder("lineup") / std::string(zorbel::kLineupFile);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!engine::WriteFileAtomic(lineup, text)) return 0;

    const std::vector<std::string> queue = zorbel::NonBlankLines(engine::SplitLines(text));
    engine::RandomGenerator random(1);
    const zorbel::NextRoster next = zorbel::TakeNextRoster(lineup, shipped, random);
    if (!next.errors.empty()) __builtin_trap();
    if (queue.empty()) {
        if (std::find(shipped.begin(), shipped.end(), next.roster) == shipped.end()) __builtin_trap();
        return 0;
    }
    if (next.roster != queue.front()) __builtin_trap();
    const zorbel::NextRoster after = zorbel::TakeNextRoster(lineup, shipped, random);
    const bool refilled = queue.size() == 1;
    if (!after.errors.empty() || (!refilled && after.roster != queue[1])) __builtin_trap();
    return 0;
}
