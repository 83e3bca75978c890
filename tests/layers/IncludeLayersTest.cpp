// Every include of the engine, the game and the programs runs down the layers
// (a file includes its own folder and those below it), or stands on the short
// list of calls back up that the design makes on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first; a file belongs to the longest prefix it starts with. Other
// folders (tests, tools, bench, fuzz) may include anything.
struct Layer {
    std::string_view prefix;
    int rank;
};
constexpr Layer kLayers[] = {
    {"engine/", 0},
    // Linked alone by the known-answer programs: nothing of the game.
    {"battle/rules/", 1},
    {"framework/", 2},
    {"content/", 3},
    {"core/", 4},
    // The platform's services (ads, the rating prompt, the persistent object)
    // need only the framework and the hub; the screens that offer them sit above.
    {"services/", 5},
    // The arena and the friends match below the battle: the battle flow reads
    // them throughout, while they only start it and hand it their moves.
    {"multiplayer/", 6},
    {"battle/", 7},
    {"menus/", 8},
    {"prototype/", 9},
    {"app/", 10},
};

// An include that runs back up. `from` and `to` are paths, where one "*"
// stands for any text.
struct Allowed {
    std::string_view from;
    std::string_view to;
    std::string_view why;
};
constexpr std::string_view kHubStartUp = "core/MainController*.cpp";
constexpr Allowed kAllowed[] = {
    {kHubStartUp, "*", "the hub binds every controller at start-up and drives the screens"},
};

std::optional<int> RankOf(std::string_view path) {
    const Layer* best = nullptr;
    for (const Layer& layer : kLayers) {
        if (path.starts_with(layer.prefix) && (!best || layer.prefix.size() > best->prefix.size())) best = &layer;
    }
    if (!best) return std::nullopt;
    return best->rank;
}

bool Matches(std::string_view pattern, std::string_view path) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return path == pattern;
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return path.size() >= head.size() + tail.size() && path.starts_with(head) && path.ends_with(tail);
}

bool Covers(const Allowed& allowed, std::string_view from, std::string_view to) {
    return Matches(allowed.from, from) && Matches(allowed.to, to);
}

bool IsAllowed(std::string_view from, std::string_view to) {
    return std::any_of(std::begin(kAllowed), std::end(kAllowed),
                       [&](const Allowed& allowed) { return Covers(allowed, from, to); });
}

struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

// The quoted includes of every source file in a layer, with paths from the root.
std::vector<Include> LayeredIncludes(const fs::path& root) {
    static const std::regex kQuoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const Layer& layer : kLayers) {
        const fs::path folder = root / layer.prefix;
        // battle/rules/ is walked with battle/.
        if (std::string_view(layer.prefix).find('/') + 1 != layer.prefix.size() || !fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                std::smatch match;
                if (std::regex_search(text, match, kQuoted)) found.push_back({file, line, match[1]});
            }
        }
    }
    return found;
}

// Into a higher layer, or outside every layer (tests/, tools/); a path
// without a folder is a file beside the includer.
bool RunsUp(const Include& include) {
    const std::optional<int> to = RankOf(include.target);
    const bool relative = include.target.find('/') == std::string::npos;
    return !relative && !(to && *to <= *RankOf(include.file));
}

// A file may include its own layer, those below it, and the list above.
std::vector<std::string> Violations(const std::vector<Include>& includes) {
    std::vector<std::string> faults;
    for (const Include& include : includes) {
        if (!RunsUp(include) || IsAllowed(include.file, include.target)) continue;
        faults.push_back(include.file + ":" + std::to_string(include.line) + " includes \"" + include.target + "\"");
    }
    return faults;
}

// Rows that no upward include needs any more: a call up that was mended leaves no licence behind.
std::vector<std::string> UnusedRows(const std::vector<Include>& includes) {
    std::vector<std::string> unused;
    for (const Allowed& allowed : kAllowed) {
        const bool used = std::any_of(includes.begin(), includes.end(), [&](const Include& include) {
            return RunsUp(include) && Covers(allowed, include.file, include.target);
        });
        if (!used) unused.push_back(std::string(allowed.from) + " -> " + std::string(allowed.to));
    }
    return unused;
}

TEST(IncludeLayers, EveryIncludeRunsDownOrIsOnTheList) {
    const auto includes = LayeredIncludes(ZORBEL_SOURCE_DIR);
    ASSERT_FALSE(includes.empty()) << "no sources found under " << ZORBEL_SOURCE_DIR;
    const auto faults = Violations(includes);
    std::string listed;
    for (const auto& fault : faults) listed += "  " + fault + "\n";
    EXPECT_TRUE(faults.empty()) << "includes running back up the layers:\n" << listed;
    std::string unused;
    for (const auto& row : UnusedRows(includes)) unused += "  " + row + "\n";
    EXPECT_TRUE(unused.empty()) << "rows that no include needs:\n" << unused;
}

TEST(IncludeLayers, OnlyTheHubsStartUpMayReachAnyHeader) {
    // Every other row names the one header it calls up to, so a new call up needs a row of its own.
    for (const Allowed& allowed : kAllowed) {
        if (allowed.from == kHubStartUp) continue;
        EXPECT_EQ(allowed.to.find('*'), std::string_view::npos) << allowed.from << " -> " << allowed.to;
    }
}

TEST(IncludeLayers, TheCheckCatchesWhatItMust) {
    const std::vector<Include> cases = {
        {"engine/ui/Text.cpp", 3, "core/MainController.h"},         // the engine knows nothing of the game
        {"framework/PopupController.cpp", 4, "menus/JournalControl.h"},  // up, and not listed
        {"battle/rules/MoveText.cpp", 5, "battle/BattleController.h"},  // the rules link alone
        {"core/Roster.cpp", 6, "tests/support/TestWorld.h"},       // outside every layer
        {"menus/BreedButton.cpp", 7, "core/MainController.h"},      // down: fine
        {"core/MainController_Breed.cpp", 9, "menus/BreedButton.h"},  // listed: the hub
        {"core/MainController.h", 9, "menus/BreedButton.h"},         // but not the hub's header
        {"app/zorbel-tool/main.cpp", 10, "ToolCommand.h"},          // beside the file
    };
    const std::vector<std::string> expected = {
        "engine/ui/Text.cpp:3 includes \"core/MainController.h\"",
        "framework/PopupController.cpp:4 includes \"menus/JournalControl.h\"",
        "battle/rules/MoveText.cpp:5 includes \"battle/BattleController.h\"",
        "core/Roster.cpp:6 includes \"tests/support/TestWorld.h\"",
        "core/MainController.h:9 includes \"menus/BreedButton.h\"",
    };
    EXPECT_EQ(Violations(cases), expected);
}

}  // namespace
