// The language tables are text files of the pack, shipped but read by rules
// that must hold for any text. Split as the asset loader splits a text file,
// the lines must read as a table of at most one text for every two lines.
#include "framework/ResourceControl.h"
#include "framework/TranslationTable.h"
#include "fuzz/MaxLength.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The largest shipped table is a few KiB; a table of thousands of texts.
ZORBEL_FUZZ_MAX_LENGTH(128 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines =
        zorbel::ResourceControl::SplitTextFileLines(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t reported = 0;
    const zorbel::TranslationTable table =
        zorbel::TranslationTable::Parse(lines, [&](std::string line) { reported += line.empty() ? 0 : 1; });
    // Each text kept, and each repeat reported, took two lines.
    if (2 * (table.size() + reported) > lines.size()) __builtin_trap();
    return 0;
}
