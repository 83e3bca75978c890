// The crowd prototype's shipped files are what the sample tools make: its clip
// texts from the battle's clips, its teams' creatures from the sample content.
// Remaking them after a change to a tool or a clip keeps this test passing.
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(ZORBEL_SOURCE_DIR) / "assets";

std::set<fs::path> FilesUnder(const fs::path& root) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root));
    }
    return files;
}

void ExpectSameBytes(const fs::path& shipped, const fs::path& made) {
    auto a = engine::ReadAllBytes(shipped);
    auto b = engine::ReadAllBytes(made);
    ASSERT_TRUE(a && b) << shipped << " or " << made;
    EXPECT_TRUE(*a == *b) << shipped << " differs from " << made;
}

TEST(PrototypeAssets, ClipTextsAreTheBattlesClipsConverted) {
    engine::testing::TempFolder folder;
    const fs::path out = folder.path() / "AnimationBindings";
    const std::string command = std::string(ZORBEL_BINARY_DIR "/tools/make-clip-texts/make-clip-texts --assets '") +
                                kAssets.string() + "' --out '" + out.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path shipped = kAssets / "TextFiles" / "AnimationBindings";
    const auto made = FilesUnder(out);
    EXPECT_EQ(made.size(), 46u);  // every attack, intro and modifier of the battle's catalogue
    EXPECT_EQ(FilesUnder(shipped), made);
    for (const fs::path& file : made) ExpectSameBytes(shipped / file, out / file);
}

TEST(PrototypeAssets, TeamCreaturesAreTheSampleContentsPairs) {
    const fs::path content = fs::path(ZORBEL_BINARY_DIR) / "sample_content";
    for (const auto& [a, b] : {std::pair{"aurora", "corn"}, std::pair{"dragon", "crow"}}) {
        const std::string pair = std::string(a) + " x " + b;
        for (const char* suffix : {"(stats_SHARED_3).txt", "(stats_English).txt", "(mini_2).webp"}) {
            const std::string name = pair + " " + suffix;
            ExpectSameBytes(kAssets / "Simulator" / "Teams" / name, content / a / ("x " + std::string(b)) / name);
        }
    }
}

}  // namespace
