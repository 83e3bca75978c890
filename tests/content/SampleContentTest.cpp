// tools/make-content's tree, checked by the game's own readers: the stats text
// parser, the seed rule and the MP4 reader.
#include "content/Mp4Parser.h"
#include "content/StatsText.h"
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"

#include <gtest/gtest.h>
#include <webp/decode.h>

#include <set>

namespace zorbel {
namespace {

namespace fs = std::filesystem;

// The lists come from the source tree and not from the generated content, so the tree is measured
// against lists kept outside it.
const fs::path kLists = fs::path(ZORBEL_SOURCE_DIR) / "assets" / "TextFiles";

// These names are pasted into file names as "(stats_English).txt", so the spelling and blanks must
// match the files exactly, also in the long last entry.
const char* const kLanguages[] = {"English", "French", "Indonesian", "Portuguese",
                                  "Italian", "Vietnamese", "Spanish", "Hindi in Devanagari script"};

// A function that returns a value cannot use ASSERT, so an unreadable file is recorded as a
// failure and the caller goes on with empty bytes.
engine::Bytes Read(const fs::path& file) {
    auto bytes = engine::ReadAllBytes(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? *bytes : engine::Bytes{};
}

// The bytes are taken over unchanged, with no line-end conversion, so a comparison such as the one
// with "1000\n" is exact.
std::string Text(const fs::path& file) {
    const auto bytes = Read(file);
    return std::string(bytes.begin(), bytes.end());
}

// For n bytes the pair sits at n/2 - 1 and n/2, so 11 bytes give positions 4 and 5. The buffer
// holds four digits and the terminator.
std::string MiddleBytes(const engine::Bytes& bytes) {
    char hex[5];
    // Each byte is padded to two capital digits: 0x0A and 0xFF become "0AFF". Without the padding
    // the text would be shorter than a seed.
    std::snprintf(hex, sizeof hex, "%02X%02X", bytes[bytes.size() / 2 - 1], bytes[bytes.size() / 2]);
    return hex;
}

// Starting with one empty part makes the result one longer than the number of separators: "a,,b"
// gives "a", "" and "b", and an empty text gives one empty part. The size checks on seeds and
// colours rely on this.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == at) parts.emplace_back();
        else parts.back().push_back(c);
    }
    return parts;
}

// An unreadable list yields no lines and no failure here. An animal whose crosses list is missing
// thus adds no pairs, which the pair count in the test can reveal.
std::vector<std::string> Lines(const fs::path& file) {
    auto lines = engine::ReadAllLines(file);
    return lines ? *lines : std::vector<std::string>{};
}

// The pairs in the order the crosses lists give them, which is the order of
// every content path.
std::vector<std::pair<std::string, std::string>> CanonicalPairs() {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& line : Lines(kLists / "all_animals.txt")) {
        // The name ends at the first opening bracket. Without a bracket find returns npos and
        // substr keeps the whole line.
        const std::string animal = line.substr(0, line.find('('));
        for (const auto& other : Lines(kLists / "Crosses" / (animal + ".txt")))
            if (!other.empty()) pairs.emplace_back(animal, other);
    }
    return pairs;
}

// Cuts the names the same way as CanonicalPairs, and leaves out empty lines because the number of
// animals enters the expected pair count.
std::vector<std::string> Animals() {
    std::vector<std::string> animals;
    for (const auto& line : Lines(kLists / "all_animals.txt"))
        if (!line.empty()) animals.push_back(line.substr(0, line.find('(')));
    return animals;
}

// The ASSERT in here leaves only this helper, not the test that calls it, so callers have to look
// at HasFailure if they want to stop.
void ExpectPassesVideoChecks(const fs::path& file, const std::string& seed) {
    const auto bytes = Read(file);
    EXPECT_LE(bytes.size(), 350000u) << file;
    EXPECT_EQ(MiddleBytes(bytes), seed) << file;
    const auto metadata = Mp4Parser::ReadMetadata(bytes);
    ASSERT_TRUE(metadata) << file;
    // The length must be exactly 7000 ms; there is no tolerance on either side.
    EXPECT_EQ(metadata->Duration, std::chrono::milliseconds(7000)) << file;
    EXPECT_EQ(metadata->Width, 544) << file;
    EXPECT_EQ(metadata->Height, 544) << file;
    EXPECT_EQ(metadata->Codec, "hvc1") << file;
}

void ExpectTranslatedText(const fs::path& file) {
    CreatureStats stats;
    ParseAndInjectStatsString(stats, Text(file));
    for (const char* key : {"Name", "Facts", "Special Ability", "Location", "Average Lifespan"})
        EXPECT_FALSE(stats.Get(key).empty()) << key << " in " << file;
    // The facts must mention the creature by the name given in the same file, which catches a text
    // whose parts belong to different creatures.
    EXPECT_NE(stats.Get("Facts").find(stats.Get("Name")), std::string::npos) << file;
    // The presence of this section decides which five graded keys are expected. Beauty and
    // Mystical belong to both sets; the other three differ.
    const bool inanimate = stats.Contains("Commonly used for");
    const std::vector<std::string> graded = inanimate
        ? std::vector<std::string>{"Utility", "Value", "Convenience", "Beauty", "Mystical"}
        : std::vector<std::string>{"Strength", "Speed", "Intelligence", "Beauty", "Mystical"};
    // Static, so the set is built once and not again for each language of each pair.
    static const std::set<std::string> grades = {"S", "A++", "A+", "A", "A-", "B+", "B", "B-",
                                                 "C+", "C", "C-", "D+", "D", "D-", "E", "F", "N/A"};
    for (const auto& key : graded) {
        // A graded value is a grade, a blank and a remark in brackets. In "A+ (quick)" the " (" is
        // found at 2, the part before it is the grade "A+", and the text has to end with the
        // closing bracket.
        const std::string value = stats.Get(key);
        const auto blank = value.find(" (");
        ASSERT_NE(blank, std::string::npos) << key << " in " << file;
        EXPECT_TRUE(grades.count(value.substr(0, blank))) << value;
        EXPECT_TRUE(value.ends_with(")")) << value;
    }
}

// The shared text of a pair: stars, skills, four moves, colours and the seeds
// of the pair's own picture and videos.
void ExpectSharedTextAndSeeds(const fs::path& folder, const std::string& pair) {
    CreatureStats stats;
    ParseAndInjectStatsString(stats, Text(folder / (pair + " (stats_SHARED_3).txt")));
    for (const char* key : {"Stars", "Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"}) {
        const std::string value = stats.Get(key);
        // The test for emptiness is needed because find_first_not_of also returns npos for an
        // empty text, which would otherwise count as all digits.
        EXPECT_TRUE(!value.empty() && value.find_first_not_of("0123456789") == std::string::npos) << key << ": " << value;
    }
    for (const char* key : {"Move0", "Move1", "Move2", "Move3"}) {
        const auto lines = Split(stats.Get(key), '\n');
        std::set<std::string> keys;
        for (const auto& line : lines) {
            ASSERT_NE(line.find('='), std::string::npos) << key << ": " << line;
            // Only the first equals sign separates key from value, so a value may contain more of
            // them. insert reports false for a key already seen, which makes a repeated key a
            // failure.
            EXPECT_TRUE(keys.insert(line.substr(0, line.find('='))).second) << key << " repeats " << line;
        }
        EXPECT_TRUE(keys.count("Name") && keys.count("Description") && keys.count("Initial_Apply")) << key;
    }
    for (const char* key : {"color_scheme", "color_scheme_golden"}) {
        const auto colours = Split(stats.Get(key), ',');
        ASSERT_EQ(colours.size(), 2u) << key;
        for (const auto& colour : colours) EXPECT_EQ(colour.size(), 7u) << colour;
    }
    // For "zl3,12EF,0AFF,BEEF" the picture must have 12EF in its middle, the regular video 0AFF
    // and the golden video BEEF. Item 0 is counted but compared with nothing.
    const auto seeds = Split(stats.Get("seeds"), ',');
    ASSERT_EQ(seeds.size(), 4u) << pair;
    const auto picture = Read(folder / (pair + " (mini_2).webp"));
    int width = 0, height = 0;
    // WebPGetInfo reads the header without decoding pixels and returns zero when the data is no
    // WebP picture. The size it finds is not checked.
    EXPECT_TRUE(WebPGetInfo(picture.data(), picture.size(), &width, &height)) << pair;
    EXPECT_EQ(MiddleBytes(picture), seeds[1]) << pair;
    ExpectPassesVideoChecks(folder / (pair + " (vid_2).mp4"), seeds[2]);
    ExpectPassesVideoChecks(folder / (pair + " (golden) (vid_2).mp4"), seeds[3]);
}

TEST(SampleContent, EveryPairHasItsFilesAndTheyPassTheGamesChecks) {
    const fs::path root = testing::SampleContent();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    const auto pairs = CanonicalPairs();
    const size_t animals = Animals().size();
    // Each animal meets each other one once, in one order only: 4 animals would need 4 * 3 / 2 = 6
    // pairs. A missing cross or one listed in both directions upsets the count.
    ASSERT_EQ(pairs.size(), animals * (animals - 1) / 2);
    for (const auto& [a, b] : pairs) {
        // The pair cat and dog lives in "cat/x dog", while its file names start with the full "cat
        // x dog".
        const fs::path folder = root / a / ("x " + b);
        const std::string pair = a + " x " + b;
        ExpectSharedTextAndSeeds(folder, pair);
        for (const char* language : kLanguages)
            ExpectTranslatedText(folder / (pair + " (stats_" + language + ").txt"));
        if (::testing::Test::HasFailure()) return;  // one broken pair says enough
    }
}

TEST(SampleContent, EveryAnimalHasABaseVideoWithItsSeedAndTheVersionFileParses) {
    const fs::path root = testing::SampleContent();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    for (const auto& animal : Animals()) {
        const fs::path base = root / animal / "base";
        // The base seed is read untrimmed: item 1 must stand without blanks.
        const auto seed = Split(Text(base / (animal + " base (seed_2).txt")), ',');
        ASSERT_GE(seed.size(), 2u) << animal;
        // Compared without trimming, so a blank before or after the seed would make the video
        // check fail.
        ExpectPassesVideoChecks(base / (animal + " base (vid_2).mp4"), seed[1]);
    }
    // The line end is part of the expected text. In the version check test 1000 is also the
    // highest number that passes without asking for an update.
    EXPECT_EQ(Text(root / "_LISTS" / "version_zorbel.txt"), "1000\n");
}

}  // namespace
}  // namespace zorbel
