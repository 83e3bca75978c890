// zorbel-tool index dump FILE: the saved creatures' quick-facts index as JSON,
// its entries in file order, read as the game reads it; entries the game
// would skip are reported on stderr.
#include "app/zorbel-tool/StatsJson.h"
#include "app/zorbel-tool/ToolCommand.h"
#include "core/QuickFacts.h"
#include "engine/io/Files.h"

#include <cstdio>

namespace zorbel::tool {
namespace {

int DumpIndex(std::span<const std::string> args) {
    if (args.size() != 1) {
        std::fputs("usage: zorbel-tool index dump FILE\n", stderr);
        return 2;
    }
    const std::string& path = args[0];
    auto lines = engine::ReadAllLines(path);
    if (!lines) {
        std::fprintf(stderr, "zorbel-tool: %s: %s\n", path.c_str(), lines.error().message.c_str());
        return 1;
    }
    // Dates are shown as stored; the moment a date that does not parse stands for is the game's business.
    const QuickFactsIndex index = ReadQuickFacts(std::move(*lines), engine::DateTime(), [&](const std::string& line) {
        std::fprintf(stderr, "zorbel-tool: %s: %s\n", path.c_str(), line.c_str());
    });
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const animal_quick_facts& facts : index) {
        entries.push_back({{"id", facts.animal_id},
                           {"stars", facts.stars},
                           {"date_saved", facts.date_saved_text},
                           {"level", facts.level},
                           {"animal_a", facts.animal_a},
                           {"animal_b", facts.animal_b},
                           {"name", facts.animal_Name}});
    }
    std::fputs(ToText(entries).c_str(), stdout);
    return 0;
}

const RegisterCommand kDump({"index", "dump", "FILE", DumpIndex});

}  // namespace
}  // namespace zorbel::tool
