// The trade's list of kept slots "pending.txt" is the player's own file, cut
// short or damaged by a crash or a disk fault. Any text must give slots the
// trade has, or an error; the slots read, written back one a line as the
// trade writes them, read the same.
#include "fuzz/MaxLength.h"
#include "multiplayer/TradePendingStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The list holds at most one short line per slot; longer lists are damaged.
ZORBEL_FUZZ_MAX_LENGTH(1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zorbel::TradePendingStore;
    const auto kept = TradePendingStore::ParseKeptSlots(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!kept) return 0;
    std::string list;
    for (const int32_t slot : *kept) {
        if (slot < 0 || slot >= TradePendingStore::slots) __builtin_trap();
        list += std::to_string(slot) + "\n";
    }
    const auto again = TradePendingStore::ParseKeptSlots(list);
    if (!again || *again != *kept) __builtin_trap();
    return 0;
}
