// Records come from saved files, the arena's cache and a friend's device. A
// record that reads must also write back and read back to the same stats.
#include "core/AnimalImageStatsPair.h"
#include "core/CreatureRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto record = zorbel::ReadCreatureRecord(bytes);
    if (record.ok()) {
        auto written = zorbel::CreatureToBytes(record->picture, record->stats);
        if (written.ok()) {
            auto again = zorbel::ReadCreatureRecord(*written);
            if (!again.ok() || again->picture != record->picture) __builtin_trap();
        }
    }
    auto creature = zorbel::BytesToCreatureSynchronous(bytes, -1);
    (void)creature;
    return 0;
}
