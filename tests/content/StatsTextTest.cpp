/*
 * Feeds short stats texts to the parser and compares the entries it leaves, in order, with the
 * expected pairs. A bracketed line opens a section and the lines after it form its value; a name
 * that is already present is extended in place and keeps its position. Several texts can therefore
 * be applied in turn to one CreatureStats. A last test repeats one header many times to check that
 * merging does not use memory out of proportion.
 */
#include "content/StatsText.h"

#include "tests/support/PeakMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zorbel {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Takes the stats by value, so the caller's object stays as it was. The texts are applied one
// after another to the same copy, which is how the merging cases work.
Entries Parse(const std::vector<std::string>& texts, CreatureStats stats = {}) {
    for (const std::string& text : texts) ParseAndInjectStatsString(stats, text);
    return stats.entries();
}

TEST(StatsText, ParsesSectionsInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        Entries expected;
    };
    const std::string zwsp = "\xE2\x80\x8B";
    const std::string bom = "\xEF\xBB\xBF";
    // Two kinds of blank line are told apart. A line of white space alone vanishes, while one that
    // also has zero-width marks stays as an empty line, giving "a\n\nb". Marks and blanks are
    // removed only at the start of a line, and a header must end with its closing bracket, or it
    // is taken as part of the value.
    const Case cases[] = {
        {"plain", {"[Name]\nBlorpus\n[Stars]\n5"}, {{"Name", "Blorpus"}, {"Stars", "5"}}},
        {"byte-order mark and CR LF", {bom + "[Name]\r\nBlorpus\r\n[Stars]\r\n5\r\n"},
         {{"Name", "Blorpus"}, {"Stars", "5"}}},
        {"lone CR ends a line", {"[Name]\rBlorpus\r[Stars]\r5"}, {{"Name", "Blorpus"}, {"Stars", "5"}}},
        {"header with leading spaces", {"   [Name]\nX"}, {{"Name", "X"}}},
        {"header with a trailing space is a value", {"[Name]\n[Stars] \n5"}, {{"Name", "[Stars] \n5"}}},
        {"leading junk stripped, trailing spaces kept", {"[Facts]\n" + zwsp + "\tfirst  \n \t" + bom + "second"},
         {{"Facts", "first  \nsecond"}}},
        {"a line of zero-width marks is an empty line", {"[Facts]\na\n" + zwsp + bom + "\nb"}, {{"Facts", "a\n\nb"}}},
        {"blank lines disappear", {"[Facts]\none\n\n  \t \ntwo\n"}, {{"Facts", "one\ntwo"}}},
        {"no-break space is white space", {"[Facts]\none\n\xC2\xA0\ntwo"}, {{"Facts", "one\ntwo"}}},
        {"lines before the first header are dropped", {"stray\n[Name]\nX"}, {{"Name", "X"}}},
        {"header without lines stores the empty text", {"[Name]\n[Stars]\n5"}, {{"Name", ""}, {"Stars", "5"}}},
        {"nothing inside the brackets is trimmed", {"[ Name ]\nX"}, {{" Name ", "X"}}},
        {"empty and blank keys are dropped with their lines", {"[]\na\n[  ]\nb\n[\t]\nc\n[Name]\nX"},
         {{"Name", "X"}}},
        // Only the blanks a record writes as the empty text: a no-break space is a key.
        {"a key of other white space is kept", {"[\xC2\xA0]\na\n[\xE3\x80\x80]\nb"}, {{"\xC2\xA0", "a"}, {"\xE3\x80\x80", "b"}}},
        {"repeated header appends in place", {"[Name]\nA\n[Stars]\n5\n[Name]\nB"}, {{"Name", "A\nB"}, {"Stars", "5"}}},
        {"second text appends to the first", {"[Name]\nA\n[Stars]\n5", "[Name]\nNom"},
         {{"Name", "A\nNom"}, {"Stars", "5"}}},
        {"repeated header without lines appends an empty line", {"[Name]\nA", "[Name]"}, {{"Name", "A\n"}}},
        {"empty text changes nothing", {"[Name]\nA", ""}, {{"Name", "A"}}},
        {"single bracket is a value", {"[Name]\n[\n]"}, {{"Name", "[\n]"}}},
        {"invalid UTF-8 passes through", {"[Name]\n\xFF\xFE"}, {{"Name", "\xFF\xFE"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.texts), c.expected) << c.name;
}

TEST(StatsText, LeavesEntriesTheTextDoesNotName) {
    CreatureStats stats;
    stats.Set("level", "3");
    stats.Set("Name", "Old");
    // "Old" and "New" are joined by a line end in the place Name already had, level stays
    // untouched in front, and the unknown Stars goes to the end.
    EXPECT_EQ(Parse({"[Stars]\n4\n[Name]\nNew"}, stats), (Entries{{"level", "3"}, {"Name", "Old\nNew"}, {"Stars", "4"}}));
}

// 1.8 MB of one header repeated: each repeat appends in place, so the value
// grows once and the memory stays near the size of the text.
TEST(StatsText, AHeaderRepeatedThroughAHugeTextIsMergedInPlace) {
    std::string text;
    constexpr int repeats = 200000;
    // Each round adds 8 bytes of header and 5 of text, while only those 5 reach the stored value.
    for (int i = 0; i < repeats; ++i) text += "[Facts]\nline\n";
    CreatureStats stats;
    const auto growth = testing::PeakMemoryGrowth([&] { ParseAndInjectStatsString(stats, text); });
    ASSERT_EQ(stats.size(), 1u);
    const std::string& facts = *stats.Find("Facts");
    // Each "line" has four letters and a separating line end, except that none follows the last:
    // 200000 * 5 - 1 = 999999.
    EXPECT_EQ(facts.size(), repeats * 5 - 1);
    EXPECT_EQ(facts.substr(0, 10), "line\nline\n");
    // Where the peak cannot be measured there is no value, and the memory limit is then not
    // tested.
    if (growth) {
        EXPECT_LT(*growth, 16 * testing::kMiB);
    }
}

}  // namespace
}  // namespace zorbel
