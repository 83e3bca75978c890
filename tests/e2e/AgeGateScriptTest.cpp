// The age gate as a player meets it on a first start, through the real
// zorbel binary, the shipped assets and the content host on loopback, which
// also answers the geolocation lookup.
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Outcome = zorbel::testing::ScriptOutcome;

TEST(AgeGateScript, AChildIsAskedAgainstTheRegionsAgeAndAcceptsTheTermsOnce) {
    zorbel::testing::ContentHostProcess host(
        zorbel::testing::SampleContent(),
        {"--location-reply", R"({"status":"success","countryCode":"DE","region":"BY"})"});
    ASSERT_TRUE(host.running());
    engine::testing::TempFolder folder;
    const std::vector<std::string> options = {"--content", host.base_url(), "--set",
                                              "geolocation_service=" + host.base_url(), "--timeout", "15"};
    // The question may come while the loading screen still covers it (a slow
    // machine): the menu behind the gate shows that the loading screen has gone.
    const Outcome first = zorbel::testing::RunZorbelScript(folder.path(), R"(expect "Are you at least 16 years old?"
expect "WELCOME TO ZORBEL"
tap "NO"
expect "Because you’re under 16"
tap "CONTINUE"
expect "WELCOME TO ZORBEL"
quit
)", options);
    EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
    std::ifstream stored(folder.path() / "data" / "prefs.json");
    const nlohmann::json prefs = nlohmann::json::parse(stored, nullptr, false);
    EXPECT_EQ(prefs.value("age_gate", ""), "is_child");
    EXPECT_EQ(prefs.value("age_gate_min_age", 0), 16);
    EXPECT_EQ(prefs.value("terms_accepted", 0), 1);

    // Answered once: the next start goes straight to the menu.
    const Outcome second = zorbel::testing::RunZorbelScript(folder.path(), R"(expect "MAIN MENU"
wait 1
quit
)", options);
    EXPECT_EQ(second.exit_code, 0) << second.out << second.err;
    EXPECT_THAT(second.out, Not(HasSubstr("years old")));
    const auto paths = host.RequestedPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/json/"), 1);
}

}  // namespace
