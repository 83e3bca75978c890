// The quick-facts index is a text file of the player's data, and its names
// come from the content host and from trade peers. Any text must read without
// harm, and whatever the reader keeps must write out and read back exactly,
// without a word: the index is rewritten from what was read.
#include "core/QuickFacts.h"
#include "engine/text/Text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::DateTime now;
    const zorbel::QuickFactsIndex index = zorbel::ReadQuickFacts(engine::SplitLines(text), now, {});

    bool complained = false;
    const zorbel::QuickFactsIndex again = zorbel::ReadQuickFacts(
        engine::SplitLines(zorbel::WriteQuickFacts(index)), now, [&](const std::string& line) {
            // A date that does not parse is reported each time it is read; nothing else may be.
            if (line.find("save date") == std::string::npos) complained = true;
        });
    if (complained || again.entries() != index.entries()) __builtin_trap();
    return 0;
}
