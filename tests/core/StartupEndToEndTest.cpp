// The game binary from a cold start to the main menu, twice on one data
// folder: the real clock, the real asset pack, the terminal front end.
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zorbel {
namespace {

// Diagnostics and screens together, for the failure message.
struct ScriptRun {
    int exit_code = -1;
    std::string output;
};

ScriptRun RunScript(const std::filesystem::path& folder, const std::string& script) {
    const zorbel::testing::ScriptOutcome run = zorbel::testing::RunZorbelScript(folder, script);
    return {run.exit_code, run.out + run.err};
}

int StoredInt(const std::filesystem::path& prefs, const char* key) {
    std::ifstream in(prefs);
    const auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return -1;
    auto found = json.find(key);
    return found != json.end() && found->is_number_integer() ? found->get<int>() : -1;
}

TEST(StartupEndToEnd, ColdStartToTheMenuThenASecondSession) {
    engine::testing::TempFolder folder;

    ScriptRun first = RunScript(folder.path(), "expect \"Loading Menu\"\nexpect \"WELCOME TO ZORBEL\"\nquit\n");
    ASSERT_EQ(first.exit_code, 0) << first.output;
    const auto prefs = folder.path() / "data" / "prefs.json";
    EXPECT_EQ(StoredInt(prefs, "n_sessions"), 1);

    ScriptRun second = RunScript(folder.path(), "expect \"MAIN MENU\"\nquit\n");
    ASSERT_EQ(second.exit_code, 0) << second.output;
    EXPECT_EQ(StoredInt(prefs, "n_sessions"), 2);
}

}  // namespace
}  // namespace zorbel
