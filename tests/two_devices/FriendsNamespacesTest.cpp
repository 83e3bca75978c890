// A friends match between two zorbel processes on two LAN hosts: network
// namespaces on a bridge that the test makes, the lobby's default ports, the
// own address found from the interface list and real broadcast. Each game
// starts from a data folder of its own, a returning player with a username
// and three saved creatures written by the game's own store. One hosts, the
// other finds it in the join list and joins; both pick their three on the
// saved grid, and the match is played to its end by choosing moves and
// targets by label. Both screens show the same hit points for every fighter,
// on a clean link and with 20 % of the datagrams dropped at both hosts.
// The same two hosts also play the recommendation: both are paid a token.
// And a game on a host with loopback alone says in the join list that the
// local network cannot be used, and goes back.
//
// The battle is made short and certain: every strike hits, the host's
// fighters strike hard enough to fell one with each blow, and the joiner's
// only scratch theirs. The host's seed makes the joiner go first, so the
// joiner strikes three times and the host answers each blow.
//
// Needs root and ip (and nft for the lossy link); skipped otherwise, failed
// under CI (which runs as root).
#include "engine/io/KeyValueStore.h"
#include "tests/core/SavedCreatureFixtures.h"
#include "tests/multiplayer/ArenaFighters.h"
#include "tests/support/RecommendationScripts.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"
#include "tests/two_devices/LanNamespaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <regex>
#include <string>

namespace zorbel::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Hit points at the start, for level 5 and vitality 100.
constexpr int kStartHp = 118;

struct Player {
    std::string username;
    std::array<std::string, 3> fighters;  // as the battle's cards name them
    int32_t attack;
};

const Player kHost{"Hana", {"Alpha", "Bravo", "Charlie"}, 1000};
const Player kJoiner{"Jules", {"Delta", "Echo", "Foxtrot"}, 0};

// A player of earlier sessions, past the age gate and the rating prompts, with a name and three creatures.
void WriteDataFolder(const fs::path& data, const Player& player) {
    engine::EngineLog log;
    engine::KeyValueStore prefs(data, log);
    for (const char* key : {"got_2_sessions_token", "terms_accepted", "showed_review_screen", "showed_review2_screen"}) {
        prefs.SetInt(key, 1);
    }
    prefs.SetInt("n_sessions", 3);
    prefs.SetString("age_gate", "is_adult");
    prefs.SetString("username", player.username);
    ASSERT_TRUE(prefs.Save().ok());

    SavedCreatureStore store = fixtures::MakeStore(data);
    for (int32_t id = 1; id <= 3; ++id) {
        Fighter fighter = Strong(player.fighters[id - 1], 5);
        fighter.attack = player.attack;
        fighter.defense = 0;
        fighter.dodge = 0;
        const AnimalImageStatsPair creature = SavedFighter(fighter, id);
        ASSERT_TRUE(store.SaveCreature(creature.mini_image_bytes, creature.stats, id).ok());
    }
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// From the menu through the arena's local-wifi button to the join list.
std::string ToJoinList() {
    return "expect \"MAIN MENU\"\ntap \"ARENA\"\nexpect \"Rank: Rookie\"\n"
           "tap \"PLAY AGAINST FRIENDS (local wifi)\"\nexpect \"Searching Wifi\"\n";
}

// The three picked on the saved grid, in order, then START.
std::string PickThree(const Player& player) {
    const char* prompts[] = {"PICK 3 FIGHTERS", "PICK 2 MORE FIGHTERS", "PICK 1 MORE FIGHTER"};
    std::string script;
    for (size_t i = 0; i < 3; ++i) {
        script += std::string("expect \"") + prompts[i] + "\"\ntap \"" + Upper(player.fighters[i]) +
                  "\"\nwait 1\ntap \"ADD FIGHTER\"\n";
    }
    return script + "expect \"PRESS \\\"START\\\"\"\ntap \"START!\"\n";
}

// One turn: `fighter` bites `enemy`.
std::string Turn(const std::string& fighter, const std::string& enemy) {
    return "expect \"Pick one of your animals to go\"\ntap \"" + fighter + "\"\nexpect \"Pick a move for " + fighter +
           "\"\ntap \"Bite\"\nexpect \"Pick an enemy for " + fighter + " to attack\"\ntap \"" + enemy + "\"\n";
}

// The result, the round-over screen with its friends-dimmed buttons, and back to the menu.
std::string Finish(const std::string& result) {
    return "expect \"" + result + "\"\nexpect \"NEW MATCH (dimmed)\"\nexpect \"CHANGE FIGHTERS (dimmed)\"\n"
           "tap \"BACK TO MENU\"\nexpect \"MAIN MENU\"\nquit\n";
}

// Each fighter's hit points on the first printed screen that shows `result`.
std::map<std::string, int> HitPointsAt(const std::string& out, const std::string& result) {
    const size_t at = out.find(result);
    if (at == std::string::npos) return {};
    const size_t begin = out.rfind("--- screen ---", at);
    const size_t end = out.find("--- screen ---", at);
    const std::string screen = out.substr(begin == std::string::npos ? 0 : begin, end - begin);
    std::map<std::string, int> hp;
    static const std::regex card(R"((?:\[\d+\] )?(\w+) Lvl \d+ HP (\d+))");
    for (std::sregex_iterator it(screen.begin(), screen.end(), card), none; it != none; ++it) {
        hp[(*it)[1]] = std::stoi((*it)[2]);
    }
    return hp;
}

// The two games meet and play the match over a link that drops
// `loss_percent` of the datagrams on input at both hosts.
void PlayAMatchToItsEnd(int loss_percent) {
    LanNamespaces lan(loss_percent);
    ASSERT_TRUE(lan.ok());
    engine::testing::TempFolder folder;
    const fs::path host_folder = folder.path() / "host", joiner_folder = folder.path() / "joiner";
    WriteDataFolder(host_folder / "data", kHost);
    WriteDataFolder(joiner_folder / "data", kJoiner);

    std::string host_script = ToJoinList() + "expect \"" + kJoiner.username + " has joined you.\"\ntap \"OKAY\"\n" +
                              PickThree(kHost);
    std::string joiner_script = ToJoinList() + "expect \"" + kHost.username + "\"\ntap \"" + kHost.username +
                                "\"\nexpect \"You have joined " + kHost.username + ".\"\ntap \"OKAY\"\n" +
                                PickThree(kJoiner) + "expect \"YOU GO FIRST!\"\n";
    // Each of the joiner's fighters scratches the host's fighter of its place, which then fells it.
    for (size_t i = 0; i < 3; ++i) {
        joiner_script += Turn(kJoiner.fighters[i], kHost.fighters[i]);
        host_script += Turn(kHost.fighters[i], kJoiner.fighters[i]);
    }
    host_script += Finish("YOU WIN!");
    joiner_script += Finish("YOU LOSE!");

    // A whole turn (the friend's choice and both moves played) can take a while, and longer when datagrams are lost.
    const std::string timeout = loss_percent > 0 ? "120" : "60";
    const auto outcomes = RunZorbelScriptsTogether(
        {ScriptRun{host_folder, host_script, {"--timeout", timeout, "--seed", "5"}, {}, {"ip", "netns", "exec", lan.Host(1)}},
         ScriptRun{joiner_folder, joiner_script, {"--timeout", timeout, "--seed", "6"}, {}, {"ip", "netns", "exec", lan.Host(2)}}});
    const ScriptOutcome& host = outcomes[0];
    const ScriptOutcome& joiner = outcomes[1];
    // Both devices' screens and logs, when either did not end well: a stall shows on both sides.
    EXPECT_EQ(host.exit_code, 0) << host.out << host.err << host.log;
    EXPECT_EQ(joiner.exit_code, 0) << joiner.out << joiner.err << joiner.log;
    if (host.exit_code != 0 || joiner.exit_code != 0) return;
    EXPECT_THAT(host.out, Not(HasSubstr("YOU LOSE!")));
    EXPECT_THAT(joiner.out, Not(HasSubstr("YOU WIN!")));

    // The same battle on both screens: the joiner's fighters felled, the host's scratched.
    const auto host_hp = HitPointsAt(host.out, "YOU WIN!");
    EXPECT_EQ(host_hp, HitPointsAt(joiner.out, "YOU LOSE!"));
    for (const std::string& name : kJoiner.fighters) EXPECT_EQ(host_hp.count(name) ? host_hp.at(name) : -1, 0) << name;
    for (const std::string& name : kHost.fighters) {
        ASSERT_TRUE(host_hp.contains(name)) << name;
        EXPECT_GT(host_hp.at(name), 0) << name;
        EXPECT_LT(host_hp.at(name), kStartHp) << name;
    }
}

TEST(FriendsNamespaces, TwoGamesOnTwoHostsMeetJoinAndPlayAMatchToItsEnd) {
    ZORBEL_REQUIRE_NAMESPACES(false);
    PlayAMatchToItsEnd(0);
}

TEST(FriendsNamespaces, AMatchOverALossyLinkEndsTheSameOnBothDevices) {
    ZORBEL_REQUIRE_NAMESPACES(true);
    PlayAMatchToItsEnd(20);
}

TEST(FriendsNamespaces, TwoGamesOnTwoHostsRecommendTheGameAndBothArePaid) {
    ZORBEL_REQUIRE_NAMESPACES(false);
    LanNamespaces lan;
    ASSERT_TRUE(lan.ok());
    engine::testing::TempFolder folder;
    const fs::path host_folder = folder.path() / "host", joiner_folder = folder.path() / "joiner";
    WriteDataFolder(host_folder / "data", kHost);
    WriteDataFolder(joiner_folder / "data", kJoiner);

    const std::string host_script = kOpenTheExchange + HostRecommends(kJoiner.username) + "expect \"MAIN MENU\"\nquit\n";
    const std::string joiner_script =
        kOpenTheExchange + JoinerIsRecommendedTo(kHost.username) + "expect \"MAIN MENU\"\nquit\n";
    const auto outcomes = RunZorbelScriptsTogether(
        {ScriptRun{host_folder, host_script, {"--timeout", "30"}, {}, {"ip", "netns", "exec", lan.Host(1)}},
         ScriptRun{joiner_folder, joiner_script, {"--timeout", "30"}, {}, {"ip", "netns", "exec", lan.Host(2)}}});
    for (const ScriptOutcome& run : outcomes) EXPECT_EQ(run.exit_code, 0) << run.out << run.err << run.log;

    engine::EngineLog log;
    engine::KeyValueStore host_prefs(host_folder / "data", log), joiner_prefs(joiner_folder / "data", log);
    EXPECT_EQ(host_prefs.GetString("player_I_recommended_i"), kJoiner.username);
    EXPECT_EQ(joiner_prefs.GetString("player_who_recommended_me"), kHost.username);
    for (engine::KeyValueStore* prefs : {&host_prefs, &joiner_prefs}) {
        EXPECT_EQ(prefs->GetInt("reward_tokens"), 1);
        EXPECT_EQ(prefs->GetInt("got_recommender_token"), 1);
    }
}

TEST(FriendsNamespaces, AHostOffEveryNetworkSaysSoInTheListAndGoesBack) {
    ZORBEL_REQUIRE_NAMESPACES(false);
    OfflineNamespace offline;
    ASSERT_TRUE(offline.ok());
    engine::testing::TempFolder folder;
    WriteDataFolder(folder.path() / "data", kHost);
    // No interface but loopback: no address of its own to announce.
    const ScriptOutcome run = RunZorbelScript(folder.path(), R"script(expect "MAIN MENU"
tap "ARENA"
expect "Rank: Rookie"
tap "PLAY AGAINST FRIENDS (local wifi)"
expect "The local network cannot be used:"
expect "Local IP Address Not Found!"
tap "GO BACK"
expect "Rank: Rookie"
quit
)script", {"--timeout", "20"}, {}, {"ip", "netns", "exec", offline.name()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err << run.log;
}

}  // namespace
}  // namespace zorbel::testing
