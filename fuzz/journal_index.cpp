// The journal's index "all_entries.txt" is the player's own file, but a crash,
// a disk fault or a hand edit can leave anything in it. Read line by line as
// the journal reads it, every entry kept must write back to a line that reads
// as the same entry, and the index must find the pair of an entry kept.
#include "engine/text/Text.h"
#include "fuzz/MaxLength.h"
#include "menus/JournalIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Thousands of lines, as a long-played journal holds.
ZORBEL_FUZZ_MAX_LENGTH(256 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines =
        engine::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    int searched = 0;
    for (const std::string& line : lines) {
        if (engine::IsEmptyOrWhiteSpace(line)) continue;
        const auto entry = zorbel::ParseJournalLine(line);
        if (!entry) continue;
        const auto again =
            zorbel::ParseJournalLine(zorbel::JournalLine(entry->animal_a, entry->animal_b, entry->result_name, entry->stars));
        if (!again || again->animal_a != entry->animal_a || again->animal_b != entry->animal_b ||
            again->result_name != engine::ToLower(entry->result_name) || again->stars != entry->stars)
            __builtin_trap();
        // Each search reads the whole index: a few are enough.
        if (++searched <= 8 && !zorbel::FindPairInIndex(lines, entry->animal_a, entry->animal_b)) __builtin_trap();
    }
    return 0;
}
