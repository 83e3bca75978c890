/*
 * Checks how a pack folder becomes a catalogue of asset keys and which keys it hands out. The
 * fixture writes a small pack and, beside it, a file that must stay out of reach; the tests build
 * a catalogue from the pack and look keys up. A key is the path inside the pack behind the prefix
 * "Assets/", and a lookup gives the file's path or null.
 */
#include "engine/assets/AssetCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class AssetCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("zorbel-catalog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name may repeat from one run to the next, so remains of a run that was cut
        // off are cleared first.
        fs::remove_all(base_);
        Write(base_ / "pack/TextFiles/all_animals.txt", "cat\ndog\n");
        Write(base_ / "pack/Images/Button Graphics/x dog (mini).png", "png");
        Write(base_ / "secret.txt", "outside the pack");
    }
    void TearDown() override { fs::remove_all(base_); }

    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    fs::path base_;
};

TEST_F(AssetCatalogTest, ResolvesExactKeysOnly) {
    auto catalog = engine::AssetCatalog::FromFolder(base_ / "pack");
    ASSERT_TRUE(catalog) << catalog.error().message;
    EXPECT_EQ(catalog->Keys(), (std::vector<std::string>{"Assets/Images/Button Graphics/x dog (mini).png",
                                                         "Assets/TextFiles/all_animals.txt"}));
    const fs::path* file = catalog->Find("Assets/TextFiles/all_animals.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(*file, base_ / "pack/TextFiles/all_animals.txt");
    EXPECT_TRUE(catalog->Contains("Assets/Images/Button Graphics/x dog (mini).png"));

    // One slip per key: letter case, a lost extension, a folder instead of a file, no prefix, a
    // trailing space.
    const char* near_misses[] = {"assets/TextFiles/all_animals.txt", "Assets/TextFiles/all_animals",
                                 "Assets/TextFiles/", "TextFiles/all_animals.txt", "Assets/TextFiles/all_animals.txt "};
    for (const char* key : near_misses) EXPECT_FALSE(catalog->Contains(key)) << key;
}

TEST_F(AssetCatalogTest, RefusesKeysThatCouldLeaveThePack) {
    auto catalog = engine::AssetCatalog::FromFolder(base_ / "pack");
    ASSERT_TRUE(catalog);
    // Each of these would name secret.txt or a system file if it were joined onto a path.
    const std::string refused[] = {
        "Assets/../secret.txt", "../secret.txt", "Assets/TextFiles/../../secret.txt",
        (base_ / "secret.txt").string(), "/etc/passwd", "Assets\\..\\secret.txt",
        std::string("Assets/TextFiles/all_animals.txt\0.png", 37), "",
    };
    for (const auto& key : refused) {
        EXPECT_FALSE(engine::AssetCatalog::IsAcceptableKey(key)) << key;
        EXPECT_EQ(catalog->Find(key), nullptr) << key;
    }
    // The pack has no such file: acceptance judges the key's text, not its presence.
    EXPECT_TRUE(engine::AssetCatalog::IsAcceptableKey("Assets/BattleMode/Sfx/whoosh.mp3"));
}

TEST_F(AssetCatalogTest, MissingPackIsAnError) {
    auto catalog = engine::AssetCatalog::FromFolder(base_ / "no such folder");
    ASSERT_FALSE(catalog);
    EXPECT_NE(catalog.error().message.find("no such folder"), std::string::npos);
}

}  // namespace
