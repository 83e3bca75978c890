// The lookups against the shipped tables, and the one-time language detection.
#include "framework/TranslationControl.h"

#include "engine/io/KeyValueStore.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace zorbel {
namespace {

int LoadedLines(engine::World& world, const std::string& file) {
    int count = 0;
    for (const auto& entry : world.log().Entries()) {
        if (entry.message == "Loaded: " + file) ++count;
    }
    return count;
}

TEST(TranslationControl, LooksUpTheTableOfTheStoredLanguage) {
    testing::GameWorld game;
    ASSERT_TRUE(game.StartUp());
    auto& translations = *TranslationControl::Instance;
    auto& prefs = game.prefs();

    // English never reads a file.
    for (const char* english : {"", "english"}) {
        prefs.SetString("lang", english);
        EXPECT_EQ(Translated("OKAY"), "OKAY");
    }
    EXPECT_EQ(LoadedLines(game.world(), "Languages/French.txt"), 0);

    prefs.SetString("lang", "french");
    EXPECT_EQ(Translated("OKAY"), "OK");
    EXPECT_EQ(Translated("Please wait."), "Patiente un peu.");
    EXPECT_EQ(Translated("Please wait. "), "Please wait. ");  // exact match only
    EXPECT_EQ(Translated("Not in any table"), "Not in any table");
    // Each lookup has its own table, read once: the trade table has no "OKAY".
    EXPECT_EQ(TranslatedTrade("OKAY"), "OKAY");
    EXPECT_EQ(TranslatedTrade("YES"), "YES");
    EXPECT_EQ(LoadedLines(game.world(), "Languages/French_trade.txt"), 1);
    EXPECT_EQ(LoadedLines(game.world(), "Languages/French.txt"), 1);

    // Loaded tables keep their language until dropped.
    prefs.SetString("lang", "spanish");
    EXPECT_EQ(Translated("OKAY"), "OK");
    translations.DeloadLanguage();
    EXPECT_EQ(Translated("OKAY"), "VALE");

    // A language the game does not ship shows English.
    prefs.SetString("lang", "german");
    translations.DeloadLanguage();
    EXPECT_EQ(Translated("OKAY"), "OKAY");
}

TEST(TranslationControl, DetectsTheDeviceLanguageOnce) {
    struct Case {
        const char* device;
        int flag_before;
        const char* lang_before;
        const char* lang_after;
        int flag_after;
    };
    const Case cases[] = {
        {"fr", 0, "", "french", 1},
        {"EN", 0, "", "english", 1},
        {"pt", 0, "", "portuguese", 1},
        {"de", 0, "", "", 0},              // not shipped: detection runs again next start
        {"fr", 1, "spanish", "spanish", 1},  // the player's choice stands
    };
    for (const auto& c : cases) {
        testing::GameWorld game([&](engine::WorldOptions& options) { options.device.language = c.device; });
        game.prefs().SetInt("detect_language_initial2", c.flag_before);
        game.prefs().SetString("lang", c.lang_before);
        ASSERT_TRUE(game.StartUp()) << c.device;
        EXPECT_EQ(game.prefs().GetString("lang"), c.lang_after) << c.device;
        EXPECT_EQ(game.prefs().GetInt("detect_language_initial2"), c.flag_after) << c.device;
    }
}

}  // namespace
}  // namespace zorbel
