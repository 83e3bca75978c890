// zorbel-tool stats parse FILE...: merges stats texts into one map, as the game
// merges a creature's shared and translated texts, and prints it as JSON.
#include "app/zorbel-tool/StatsJson.h"
#include "app/zorbel-tool/ToolCommand.h"
#include "content/StatsText.h"
#include "engine/io/Files.h"

#include <cstdio>

namespace zorbel::tool {
namespace {

int ParseStats(std::span<const std::string> args) {
    if (args.empty()) {
        std::fputs("usage: zorbel-tool stats parse FILE...\n", stderr);
        return 2;
    }
    CreatureStats stats;
    for (const std::string& path : args) {
        auto text = engine::ReadAllText(path);
        if (!text) {
            std::fprintf(stderr, "zorbel-tool: %s: %s\n", path.c_str(), text.error().message.c_str());
            return 1;
        }
        ParseAndInjectStatsString(stats, *text);
    }
    std::fputs(ToText(StatsToJson(stats)).c_str(), stdout);
    return 0;
}

const RegisterCommand kParse({"stats", "parse", "FILE...", ParseStats});

}  // namespace
}  // namespace zorbel::tool
