// The journal's files: the index lines it reads and writes, the thumbnails,
// the scaling that makes them, and the recording at each reveal, with a
// recording that died between its thumbnail and its index line.
#include "engine/graphics/Texture2D.h"
#include "engine/io/Files.h"
#include "menus/JournalControl.h"
#include "menus/JournalIndex.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorbel {
namespace {

TEST(JournalIndexTest, LinesParseOnlyInTheirOneForm) {
    struct Case {
        const char* line;
        std::optional<JournalEntry> entry;
    };
    const Case cases[] = {
        {"cat + dog = caog (13)", JournalEntry{"cat", "dog", "caog", 13}},
        {"human man + black hole = void walker (3)", JournalEntry{"human man", "black hole", "void walker", 3}},
        // Only the first " + " and the next " = " separate; the rest belongs to the name.
        {"a + b + c = d = e (7)", JournalEntry{"a", "b + c", "d = e", 7}},
        {"cat + dog = the (2) (4)", JournalEntry{"cat", "dog", "the (2)", 4}},
        {"cat + dog = caog", std::nullopt},
        {"cat + dog = caog ()", std::nullopt},
        {"cat + dog = caog (-3)", std::nullopt},
        {"cat + dog = caog (13) ", std::nullopt},
        {"cat + dog = caog (99999999999)", std::nullopt},
        {"cat+dog = caog (13)", std::nullopt},
        {"cat + dog (13)", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<JournalEntry> entry = ParseJournalLine(c.line);
        ASSERT_EQ(entry.has_value(), c.entry.has_value()) << c.line;
        if (!entry) continue;
        EXPECT_EQ(entry->animal_a, c.entry->animal_a) << c.line;
        EXPECT_EQ(entry->animal_b, c.entry->animal_b) << c.line;
        EXPECT_EQ(entry->result_name, c.entry->result_name) << c.line;
        EXPECT_EQ(entry->stars, c.entry->stars) << c.line;
    }
    EXPECT_EQ(JournalLine("cat", "dog", "Caog Supreme", 13), "cat + dog = caog supreme (13)");
}

TEST(JournalIndexTest, AThumbnailSkipsItsFillerAndRefusesAShortFile) {
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G'};
    const engine::Bytes file = MakeJournalThumbnail(std::vector<uint8_t>{7, 249, 0}, png);
    ASSERT_EQ(file.size(), 1u + 3u + png.size());
    EXPECT_EQ(file[0], 3);
    auto picture = JournalThumbnailPicture(file);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(std::vector<uint8_t>(picture->begin(), picture->end()), png);
    EXPECT_FALSE(JournalThumbnailPicture(engine::Bytes{}).ok());
    EXPECT_FALSE(JournalThumbnailPicture(engine::Bytes{14, 1, 2, 3}).ok());
}

class JournalRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.StartUp());
        picture = std::make_shared<engine::Texture2D>(200, 200);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) picture->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255});
        }
    }

    JournalControl& Journal() { return *JournalControl::Instance; }
    std::filesystem::path Folder() { return Journal().journal_folder; }
    std::vector<std::string> Index() {
        auto lines = engine::ReadAllLines(Folder() / journal_index_file);
        return lines ? *lines : std::vector<std::string>{};
    }
    void Record(const std::string& a, const std::string& b, const std::string& name, int32_t stars) {
        Journal().AttemptSaveMiniImage(a, b, name, stars, picture);
    }

    testing::GameWorld game;
    std::shared_ptr<engine::Texture2D> picture;
};

TEST_F(JournalRecordTest, ANewPairGetsALineOnTopAndAKnownPairOnlyANewThumbnail) {
    Record("cat", "dog", "Caog", 13);
    Record("lion", "shark", "Liark", 5);
    EXPECT_EQ(Index(), (std::vector<std::string>{"lion + shark = liark (5)", "cat + dog = caog (13)"}));

    const auto thumbnail = engine::ReadAllBytes(Folder() / "cat + dog.bytes");
    ASSERT_TRUE(thumbnail.ok());
    EXPECT_GE((*thumbnail)[0], 3);
    EXPECT_LE((*thumbnail)[0], 14);
    for (size_t i = 1; i <= (*thumbnail)[0]; ++i) EXPECT_LT((*thumbnail)[i], 250);
    engine::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(*JournalThumbnailPicture(*thumbnail)).ok());
    EXPECT_EQ(decoded.width(), 64);
    EXPECT_EQ(decoded.height(), 64);

    // The same pair the other way round: the thumbnail of the first order is replaced, no line added.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) picture->SetPixel32(x, y, {10, 20, 30, 255});
    }
    Record("dog", "cat", "Caog", 13);
    EXPECT_EQ(Index().size(), 2u);
    EXPECT_FALSE(engine::FileExists(Folder() / "dog + cat.bytes"));
    ASSERT_TRUE(decoded.LoadImage(*JournalThumbnailPicture(*engine::ReadAllBytes(Folder() / "cat + dog.bytes"))).ok());
    EXPECT_EQ(decoded.GetPixel32(30, 30).r, 10);
}

TEST_F(JournalRecordTest, APairNeverMadeBeforeIsNamedInTheOrderOfItsCrossesList) {
    // The crosses list holds cat x dog under the cat: the pair is written that way round
    // whichever animal the player took first.
    Record("dog", "cat", "Caog", 13);
    EXPECT_EQ(Index(), std::vector<std::string>{"cat + dog = caog (13)"});
    EXPECT_TRUE(engine::FileExists(Folder() / "cat + dog.bytes"));
}

TEST_F(JournalRecordTest, AThumbnailLeftWithoutItsLineStillGetsTheLine) {
    // A recording that died after its thumbnail and before the index.
    ASSERT_TRUE(engine::WriteFileAtomic(Folder() / "cat + dog.bytes", engine::Bytes{3, 0, 0, 0}).ok());
    ASSERT_TRUE(engine::WriteFileAtomic(Folder() / journal_index_file, std::string("lion + shark = liark (5)\n")).ok());
    Record("cat", "dog", "Caog", 13);
    EXPECT_EQ(Index(), (std::vector<std::string>{"cat + dog = caog (13)", "lion + shark = liark (5)"}));
}

TEST_F(JournalRecordTest, AResultWithoutAPictureIsLoggedAndLeavesTheJournalAsItWas) {
    ASSERT_TRUE(engine::WriteFileAtomic(Folder() / journal_index_file, std::string("lion + shark = liark (5)\n")).ok());
    Journal().AttemptSaveMiniImage("cat", "dog", "Caog", 13, nullptr);
    EXPECT_EQ(Index(), std::vector<std::string>{"lion + shark = liark (5)"});
    EXPECT_FALSE(engine::FileExists(Folder() / "cat + dog.bytes"));
    bool logged = false;
    for (const std::string& line : testing::GameWorld::PendingErrorLines()) logged |= line.find("cat + dog") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Names come from the index file and the downloaded catalogue: one that is a
// path must reach no file outside the journal's folder, to write or to read.
TEST_F(JournalRecordTest, AnAnimalNameThatIsAPathNamesNoFileOutsideTheFolder) {
    engine::testing::TempFolder outside;
    const std::string escape = (outside.path() / "x").string();
    for (const std::string& name : {escape, std::string("../x"), std::string("x\0y", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(JournalThumbnailPath(Folder(), name, "dog").ok());
        EXPECT_FALSE(JournalThumbnailPath(Folder(), "cat", name).ok());
    }
    EXPECT_EQ(*JournalThumbnailPath(Folder(), "cat", "dog"), Folder() / "cat + dog.bytes");

    Record(escape, "dog", "Xog", 3);
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    EXPECT_TRUE(Index().empty());
}

}  // namespace
}  // namespace zorbel
