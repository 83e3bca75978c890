// Arena matches on the shipped game against the content host on loopback:
// the search for a generated opponent (downloads checked and cached, the
// cache's limit, another pair after a failed check, the cache after that, a
// message when nothing is left), the offline fallback, the match start, and
// the round-over screen's experience saved into the fighters' files.
#include "battle/BattleController.h"
#include "content/ContentControl.h"
#include "core/CreatureRecord.h"
#include "core/SavedGridControl.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Text.h"
#include "framework/AnimatedXPBar.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "multiplayer/ArenaBattle.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/RoundOverAlly.h"
#include "tests/multiplayer/ArenaFighters.h"
#include "tests/support/BattleFlow.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/GameWorld.h"
#include "tests/support/ScriptedDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace zorbel {
namespace {

namespace fs = std::filesystem;
using testing::Fighter;
using testing::ScriptedDraws;
using testing::SavedFighter;
using testing::Strong;
using testing::kBite;

// Every draw 0 picks the catalogue's first animal and its first partner.
constexpr const char* kPair = "/alpaca/x bear/alpaca x bear";

// The version file and the pairs named, copied from the sample content; a
// tampered pair's stats carry a seed that its picture does not match.
void ContentWith(const fs::path& root, const std::vector<std::pair<std::string, bool>>& pairs) {
    const fs::path sample = testing::SampleContent();
    fs::create_directories(root / "_LISTS");
    // copy_file fails when the target exists, so the root must be a fresh folder, and two pairs
    // that share a folder cannot both be named.
    fs::copy_file(sample / "_LISTS/version_zorbel.txt", root / "_LISTS/version_zorbel.txt");
    for (const auto& [pair, tampered] : pairs) {
        // The leading slash is dropped because joining a path that starts with one would replace
        // the root instead of extending it. "/alpaca/x bear/alpaca x bear" gives the folder
        // "alpaca/x bear".
        const fs::path folder = fs::path(pair.substr(1)).parent_path();
        fs::create_directories(root / folder);
        for (const auto& entry : fs::directory_iterator(sample / folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".mp4") != std::string::npos) continue;
            fs::copy_file(entry.path(), root / folder / name);
        }
        if (!tampered) continue;
        const fs::path shared = root / (pair.substr(1) + " (stats_SHARED_3).txt");
        std::string text = *engine::ReadAllText(shared);
        // The heading "[seeds]" and its line break are 8 characters, so this is the first
        // character of the list below it.
        const size_t at = text.find("[seeds]\n") + 8;
        // The list's second field is replaced, from after the first comma up to the next one:
        // "a,b,c" becomes "a,0000,c". The list therefore needs at least two commas. The other
        // fields and the picture stay as they were, so it is the seed comparison that fails.
        const size_t first = text.find(',', at) + 1;
        text.replace(first, text.find(',', first) - first, "0000");
        ASSERT_TRUE(engine::WriteFileAtomic(shared, text));
    }
}

// Runs arena searches in a started game whose content comes from a host process on loopback. A
// test creates the host, calls StartWith, then fills the fighters' files and the cache, because
// those helpers write into folders named by controls that exist only after start-up.
// DelayedStartSearch then sets the search going, and stepping frames carries it to a battle, a
// message or the menu. Results are read from the arena's data, the files on disk and the host's
// list of requested paths.
class ArenaMatchTest : public ::testing::Test {
protected:
    testing::GameWorld game;
    // Borrowed: the arena owns the object once StartWith has handed it over, so this is null
    // before that call and must not outlive the arena's draws.
    ScriptedDraws* draws = nullptr;
    engine::testing::TempFolder trees;

    void StartWith(const testing::ContentHostProcess& host) {
        ASSERT_TRUE(host.running());
        ASSERT_TRUE(game.StartUp());
        ContentControl& content = *ContentControl::Instance;
        content.frontdoor_prefix = host.base_url();
        content.client->set_poll_wait(std::chrono::milliseconds(10));
        MenuController::Instance->FullyHideMenuElements();
        // The menu is marked closed here, so a test that waits for menu_open sees the arena's own
        // return to the menu and not the state left by start-up.
        MenuController::Instance->menu_open = false;
        auto scripted = std::make_unique<ScriptedDraws>();
        // The plain pointer is taken before the move, which leaves the unique_ptr empty.
        draws = scripted.get();
        Arena().draws = std::move(scripted);
    }
    ArenaControl& Arena() { return *ArenaControl::Instance; }
    fs::path CacheFolder() { return ContentControl::Instance->new_data_saver_folder; }
    // Any file in the folder counts, whatever its name, so a leftover of a rejected download would
    // show up in the number.
    int CacheFiles() { return static_cast<int>(engine::ListFiles(CacheFolder())->size()); }

    // Three saved creatures, their files written, loaded as the fighters.
    void SaveFighters(const std::array<std::pair<int32_t, int32_t>, 3>& level_and_exp) {
        const fs::path folder = SavedGridControl::Instance->saved_animals_folder;
        for (int32_t slot = 0; slot < 3; ++slot) {
            AnimalImageStatsPair creature =
                SavedFighter(Strong("Fighter" + std::to_string(slot), level_and_exp[slot].first), slot + 1);
            creature.stats.Set("curr_exp", std::to_string(level_and_exp[slot].second));
            // All three need 30 for the next level, so an award of 6 lifts a fighter at 27 but not
            // one at 0 or 12.
            creature.stats.Set("next_exp", "30");
            ASSERT_TRUE(creature.Resave());
            Arena().AllyData(slot) = creature;
        }
    }
    CreatureStats SavedStats(int32_t save_id) {
        // Reads the file and not the arena's copy, so it proves that the experience was saved. The
        // file must exist; a record that cannot be decoded gives empty stats, and the comparison
        // then fails.
        const auto bytes =
            engine::ReadAllBytes(fs::path(SavedGridControl::Instance->saved_animals_folder) /
                                 ("creature_" + std::to_string(save_id) + ".bytes"));
        auto record = ReadCreatureRecord(*bytes);
        return record ? record->stats : CreatureStats();
    }
    // A creature that can fight, as the cache keeps it: its stats and a picture the game decodes.
    engine::Bytes CachedCreature() {
        // The name "Cached" and the animal "cat" set it apart from a download, whose animal_a is
        // "alpaca".
        AnimalImageStatsPair creature = testing::MakeCreature(Strong("Cached", 1));
        creature.stats.Set("animal_a", "cat");
        const auto picture =
            engine::ReadAllBytes(fs::path(ZORBEL_SOURCE_DIR) / "assets/Images/ButtonGraphics/cat.png");
        return *CreatureToBytes(*picture, creature.stats);
    }
    void FillCache(const std::vector<int>& names) {
        for (int i : names) {
            ASSERT_TRUE(engine::WriteFileAtomic(CacheFolder() / ("creature_" + std::to_string(i) + ".bytes"),
                                                CachedCreature()));
        }
    }
    // Counts exact matches of the whole path. The tests pass a picture that is asked for once per
    // download of the pair, so the count is the number of downloads tried.
    int Requests(const testing::ContentHostProcess& host, const std::string& path) {
        const auto paths = host.RequestedPaths();
        return static_cast<int>(std::count(paths.begin(), paths.end(), path));
    }
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        // Time is counted in frames, 60 to the second: a limit of 10 seconds is 600 steps of the
        // game.
        return game.StepUntil(done, static_cast<int>(seconds * 60));
    }
    static bool BattleBegun() {
        // The controller exists only once a match has been made, so it is tested before its flag
        // is read.
        return BattleController::Instance && BattleController::Instance->allies_are_dumped_into_battle_arena;
    }
    static std::string Screen() {
        std::string all;
        for (const engine::ScreenItem& item : engine::ScreenText::Read()) all += item.text + "\n";
        return all;
    }
};

TEST_F(ArenaMatchTest, AQuickMatchAwardsExperienceThatIsSavedAndLeadsToTheNextMatch) {
    testing::ContentHostProcess host(testing::SampleContent());
    StartWith(host);
    game.prefs().SetInt("player_level", 4);
    game.prefs().SetInt("player_curr_exp", 29);
    // The first fighter is 3 short of its next level.
    SaveFighters({{{5, 27}, {5, 0}, {7, 12}}});

    Arena().DelayedStartSearch(0);
    ASSERT_TRUE(StepUntil([] { return WindowControl::Instance->GetWindow("Arena - Searching For Match").alive(); }, 10));
    ASSERT_TRUE(StepUntil([&] { return BattleController::Instance.alive(); }, 20));
    // The cache is empty, so all three slots are downloaded. Each draw is 0, so they ask for the
    // same pair, yet each is cached under a name of its own.
    EXPECT_EQ(Requests(host, std::string(kPair) + " (mini_2).webp"), 3);
    EXPECT_EQ(CacheFiles(), 3);
    EXPECT_EQ(Arena().enemy_username, "BraveOtter");  // the English list's first name
    // The first generated match lets the player begin.
    EXPECT_TRUE(Arena().you_go_first);
    EXPECT_EQ(game.prefs().GetInt("total_battles", 0), 1);

    // The names slide in with the lightning; the battle begins once the bolts have flown apart.
    ASSERT_TRUE(StepUntil([] { return WindowControl::Instance->GetWindow("Arena - Lightning").alive(); }, 1));
    game.world().StepSeconds(0.5);
    EXPECT_NE(Screen().find("BraveOtter"), std::string::npos) << Screen();
    ASSERT_TRUE(StepUntil(BattleBegun, 4));
    ASSERT_TRUE(StepUntil([] { return !WindowControl::Instance->GetWindow("Arena - Lightning").alive(); }, 2));
    EXPECT_FALSE(Arena().two_gradients_visible);

    testing::ScriptedPlayer player;
    // The player acts on every frame while a battle exists. The wait ends with the player's
    // experience bar, which lies beyond the battle, so the awards are in by then. The limit of 600
    // seconds is 36,000 frames.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (BattleController::Instance) player.Act(*BattleController::Instance);
            return Arena().player_level_xp_anm_complete;
        },
        600));
    const auto result = BattleController::Instance->match_result;
    ASSERT_NE(result, BattleController::match_result_::undefined);

    // Each fighter got 6 (every draw at its lowest); only the first rose a level.
    EXPECT_EQ(SavedStats(1).Get("level"), "6");
    EXPECT_EQ(SavedStats(1).Get("curr_exp"), "3");
    EXPECT_EQ(SavedStats(2).Get("level"), "5");
    EXPECT_EQ(SavedStats(2).Get("curr_exp"), "6");
    EXPECT_EQ(SavedStats(3).Get("curr_exp"), "18");
    // The player rose from 4 to 5, a new rank.
    EXPECT_EQ(game.prefs().GetInt("player_level", 0), 5);
    // The battle may end either way, so the expected value follows the result. From 29 with 30
    // needed, a win's 15 leaves 14, a tie's 14 leaves 13 and a loss's 10 leaves 9.
    EXPECT_EQ(game.prefs().GetInt("player_curr_exp", -1), result == BattleController::match_result_::win   ? 14
                                                          : result == BattleController::match_result_::tie ? 13
                                                                                                           : 9);
    EXPECT_NE(Screen().find("New Rank: 'Bronze'"), std::string::npos);
    ASSERT_TRUE(StepUntil([] { return Screen().find("NEW MATCH") != std::string::npos; }, 2));

    // New Match keeps the fighters, with their new levels, and searches again.
    Arena().PressPlayAgainSameCreatures();
    EXPECT_EQ(Arena().ally_0_data.stats.Get("level"), "6");
    ASSERT_TRUE(StepUntil([] { return WindowControl::Instance->GetWindow("Arena - Searching For Match").alive(); }, 3));
    EXPECT_FALSE(WindowControl::Instance->GetWindow("Arena - Round Over").alive());
    ASSERT_TRUE(StepUntil(BattleBegun, 20));
    // The level is read again in the new battle, since the search in between must not bring back
    // the fighters as they were before the award.
    EXPECT_EQ(Arena().ally_0_data.stats.Get("level"), "6");
}

TEST_F(ArenaMatchTest, AFullCacheDownloadsOneSlotAndKeepsItsSize) {
    testing::ContentHostProcess host(testing::SampleContent());
    StartWith(host);
    SaveFighters({{{3, 0}, {3, 0}, {3, 0}}});
    std::vector<int> names(50);
    // Names 0 to 49 make 50 files, which is the cache's limit, so a new file needs an old one to
    // go first.
    std::iota(names.begin(), names.end(), 0);
    FillCache(names);
    draws->chances = {0.5f};  // slot 1 is downloaded

    // With the version check off, the search does not depend on the host's version file. The
    // offline tests leave it on, because the failed check is what puts them offline.
    ContentControl::Instance->needs_to_check_version = false;
    Arena().DelayedStartSearch(0);
    ASSERT_TRUE(StepUntil([&] { return BattleController::Instance.alive(); }, 20));
    EXPECT_EQ(Requests(host, std::string(kPair) + " (mini_2).webp"), 1);
    EXPECT_EQ(Arena().enemy_1_data.stats.Get("animal_a"), "alpaca");
    EXPECT_EQ(Arena().enemy_0_data.stats.Get("animal_a"), "cat");
    // One file was deleted at random (the first listed), and the download took its name.
    EXPECT_EQ(CacheFiles(), 50);
    // Name 0 was freed by the deletion, so finding the alpaca there shows both which file went and
    // that the download took its place.
    auto kept = ReadCreatureRecord(*engine::ReadAllBytes(CacheFolder() / "creature_0.bytes"));
    EXPECT_EQ(kept->stats.Get("animal_a"), "alpaca");
}

TEST_F(ArenaMatchTest, ACacheOneShortKeepsOnlyTheFirstDownload) {
    testing::ContentHostProcess host(testing::SampleContent());
    StartWith(host);
    SaveFighters({{{3, 0}, {3, 0}, {3, 0}}});
    std::vector<int> names(49);
    // Names run from 1 to 49, so the cache is one short of 50 and name 0 is free.
    std::iota(names.begin(), names.end(), 1);
    FillCache(names);
    ContentControl::Instance->needs_to_check_version = false;
    Arena().DelayedStartSearch(0);
    ASSERT_TRUE(StepUntil([&] { return BattleController::Instance.alive(); }, 20));
    EXPECT_EQ(Requests(host, std::string(kPair) + " (mini_2).webp"), 3);
    // Being below the limit, the search downloads all three slots, but there is room for one: 49 +
    // 1 = 50. The other two serve this match without being stored.
    EXPECT_EQ(CacheFiles(), 50);
}

TEST_F(ArenaMatchTest, AFailedSeedCheckAsksForAnotherPairThenTakesTheCache) {
    ContentWith(trees.path(), {{kPair, true}});
    testing::ContentHostProcess host(trees.path());
    StartWith(host);
    SaveFighters({{{3, 0}, {3, 0}, {3, 0}}});
    FillCache({7});
    // A cache below its limit sends every slot to the host; each download fails its check.
    ContentControl::Instance->needs_to_check_version = false;
    Arena().DelayedStartSearch(0);
    ASSERT_TRUE(StepUntil([&] { return BattleController::Instance.alive(); }, 40));
    // Each slot tries up to the limit before it gives up, and three slots do so. The content holds
    // one pair, so every new attempt lands on the same path and can be counted there.
    EXPECT_EQ(Requests(host, std::string(kPair) + " (mini_2).webp"), 3 * ArenaControl::max_opponent_downloads);
    // One cached file fills all three slots, so the cache need not hold a creature for each.
    for (int32_t slot = 0; slot < 3; ++slot) EXPECT_EQ(Arena().EnemyData(slot).stats.Get("Name"), "Cached");
    EXPECT_EQ(CacheFiles(), 1);  // nothing that failed was kept
}

TEST_F(ArenaMatchTest, ASearchWithNothingUsableEndsWithAMessage) {
    ContentWith(trees.path(), {{kPair, true}});
    testing::ContentHostProcess host(trees.path());
    StartWith(host);
    // No FillCache follows, which is the difference from the test before: the downloads fail their
    // checks and there is no cached creature to fall back on.
    SaveFighters({{{3, 0}, {3, 0}, {3, 0}}});
    ContentControl::Instance->needs_to_check_version = false;
    Arena().DelayedStartSearch(0);
    ASSERT_TRUE(StepUntil([] { return PopupController::Instance->curr_popup == PopupController::popup::okay; }, 40));
    EXPECT_EQ(PopupController::Instance->popup_body_text->text(), "No opponent could be found right now. Please try again!");
    EXPECT_FALSE(WindowControl::Instance->GetWindow("Arena - Searching For Match").alive());
    EXPECT_FALSE(BattleController::Instance.alive());
    // The arena's own window returns after the message, so the player can search again from there.
    ASSERT_TRUE(StepUntil([] { return WindowControl::Instance->GetWindow("Arena - Center").alive(); }, 2));
}

TEST_F(ArenaMatchTest, OfflineTheCacheAloneMakesTheMatch) {
    testing::ContentHostProcess host(testing::SampleContent(), {"--status", "/_LISTS/version_zorbel.txt=404"});
    StartWith(host);
    SaveFighters({{{3, 0}, {3, 0}, {3, 0}}});
    FillCache({4});
    // The version check is left on and the host answers it with 404, which the search treats as
    // being offline even though the host still serves the pairs.
    Arena().DelayedStartSearch(0);
    ASSERT_TRUE(StepUntil([&] { return BattleController::Instance.alive(); }, 60));
    // A match made offline uses this fixed name, where an online one takes a name from the
    // downloaded list.
    EXPECT_EQ(Arena().enemy_username, "Bot");
    for (int32_t slot = 0; slot < 3; ++slot) EXPECT_EQ(Arena().EnemyData(slot).stats.Get("Name"), "Cached");
    EXPECT_EQ(Requests(host, std::string(kPair) + " (mini_2).webp"), 0);
}

TEST_F(ArenaMatchTest, OfflineWithAnEmptyCacheReturnsToTheMenuWithoutDownloading) {
    testing::ContentHostProcess host(testing::SampleContent(), {"--status", "/_LISTS/version_zorbel.txt=404"});
    StartWith(host);
    SaveFighters({{{3, 0}, {3, 0}, {3, 0}}});
    Arena().DelayedStartSearch(0);
    // StartWith set menu_open to false, so true here means that the search gave up and opened the
    // menu itself.
    ASSERT_TRUE(StepUntil([] { return MenuController::Instance->menu_open; }, 60));
    EXPECT_FALSE(BattleController::Instance.alive());
    EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::okay);
    EXPECT_EQ(Requests(host, std::string(kPair) + " (mini_2).webp"), 0);
}

}  // namespace
}  // namespace zorbel

namespace zorbel {
namespace {

// One card of the shipped round-over screen, awarded and run to its end.
struct CardCase {
    // Becomes the end of the test's name, where gtest accepts only letters, digits and
    // underscores, and it must differ between cases.
    const char* name;
    // Chooses the player's card, whose result goes into the preferences, or a fighter's card,
    // whose result goes into its saved file.
    bool player;
    int32_t level, curr_exp, next_exp, award;
    int32_t end_level, end_exp, end_next;
    const char* rank_up;  // "" when no new rank is shown
};

class RoundOverCardTest : public ::testing::TestWithParam<CardCase> {
protected:
    testing::GameWorld game;
};

TEST_P(RoundOverCardTest, TheBarRaisesLevelsAndSavesOnce) {
    const CardCase& c = GetParam();
    ASSERT_TRUE(game.StartUp());
    ArenaControl& arena = *ArenaControl::Instance;
    WindowControl::Instance->CreateWindow("Arena - Round Over", WindowControl::window_positioning::right_before_popup);
    engine::GameObject* screen = WindowControl::Instance->GetWindow("Arena - Round Over").get();
    ASSERT_NE(screen, nullptr);
    AnimalImageStatsPair& fighter = arena.ally_0_data;
    // The reference is to the arena's own slot, so the card works on the arena's data. Save id 9
    // is what makes the file read below creature_9.bytes.
    fighter = SavedFighter(Fighter{.name = "Card", .moves = {kBite, kBite, kBite, kBite}}, 9);
    auto* card = screen->Find(c.player ? "Player Level" : "Round Over Ally 1")->GetComponent<RoundOverAlly>();
    // A fighter's card is drawn by the battle, as the round-over screen draws it.
    engine::GameObject* view = c.player ? nullptr : screen->Find("Round Over Ally 1/Graphic/fighter");
    if (view) {
        // The fighter is drawn before Init, which is handed the view that already shows it. The
        // player's card has neither a fighter nor a view and passes null for both.
        ASSERT_TRUE(ArenaBattle::Registered().ShowFighter(*view, fighter, c.level));
    }
    // Init takes the experience first and the level third, unlike CardCase, where the level comes
    // first. All are plain integers, so a swap would still compile.
    card->Init(c.curr_exp, c.next_exp, c.level, c.player ? nullptr : &fighter, view);
    card->ShowXPGainText(c.award, c.player ? 4 : 1);
    card->BeginAnimate();
    // A reference, so the wait sees the arena's flag change. The cards count from 1 and the data
    // from 0, so ally_1's flag belongs to ally_0_data.
    bool& done = c.player ? arena.player_level_xp_anm_complete : arena.ally_1_xp_anm_complete;
    ASSERT_TRUE(game.StepUntil([&] { return done; }, 60 * 20));
    if (c.player) {
        EXPECT_EQ(game.prefs().GetInt("player_level", 0), c.end_level);
        EXPECT_EQ(game.prefs().GetInt("player_curr_exp", -1), c.end_exp);
        EXPECT_EQ(card->rank_up_text->text(), c.rank_up);
    } else {
        const auto bytes = engine::ReadAllBytes(fs::path(SavedGridControl::Instance->saved_animals_folder) / "creature_9.bytes");
        ASSERT_TRUE(bytes);
        const CreatureStats saved = ReadCreatureRecord(*bytes)->stats;
        EXPECT_EQ(saved.Get("level"), std::to_string(c.end_level));
        EXPECT_EQ(saved.Get("curr_exp"), std::to_string(c.end_exp));
        EXPECT_EQ(saved.Get("next_exp"), std::to_string(c.end_next));
        // The card's name reads the level reached.
        const std::string screen_text = game.Screen();
        // The " +" after the number keeps a short level from matching the start of a longer one,
        // as "Lvl 2" would match "Lvl 20".
        EXPECT_NE(screen_text.find("Card Lvl " + std::to_string(c.end_level) + " +"), std::string::npos) << screen_text;
    }
    EXPECT_EQ(card->curr_level, c.end_level);
    EXPECT_FALSE(card->xp_bar->animating);
}

// Each rise takes the old threshold off and carries the rest over. The new creature has 0 + 11 - 5
// = 6 at level 2, where 20 is needed, so it rises once. The next has 19 + 6 - 20 = 5 and then
// needs 30, while 3 + 6 = 9 stays below 30. The player's cards give 25 + 15 - 30 = 10 and 29 + 6 -
// 30 = 5, and of these two only the rise to level 5 brings a new rank.
INSTANTIATE_TEST_SUITE_P(
    Cards, RoundOverCardTest,
    ::testing::Values(CardCase{"new_creature", false, 1, 0, 5, 11, 2, 6, 20, ""},
                      CardCase{"one_rise_to_three", false, 2, 19, 20, 6, 3, 5, 30, ""},
                      CardCase{"no_rise", false, 5, 3, 30, 6, 5, 9, 30, ""},
                      CardCase{"player_same_rank", true, 1, 25, 30, 15, 2, 10, 30, ""},
                      CardCase{"player_new_rank", true, 4, 29, 30, 6, 5, 5, 30, "New Rank: 'Bronze'"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace zorbel
