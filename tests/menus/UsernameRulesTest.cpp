// The rules a typed username meets before it is stored.
#include "menus/UsernameRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbel {
namespace {

TEST(UsernameRulesTest, NamesAreJudgedInTheRulesOrder) {
    const std::vector<std::vector<std::string>> lists = {
        {"", "   ", "caca", " mal"},  // a language's list: blank lines block nothing
        {"shit"},                     // the English list
    };
    struct Case {
        const char* name;
        username_refusal refusal;
        std::vector<std::string> blocked_by;
    };
    const Case cases[] = {
        {"abcd", username_refusal::too_short, {}},
        {"abcde", username_refusal::none, {}},
        {"abcdefghijklmnopqrst", username_refusal::none, {}},
        {"abcdefghijklmnopqrstu", username_refusal::too_long, {}},
        // White space around the name does not count, so blanks alone are too short.
        {"     ", username_refusal::too_short, {}},
        {"  abcd  ", username_refusal::too_short, {}},
        // Characters outside the basic plane take two UTF-16 units each.
        {"\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1", username_refusal::none, {}},
        {"abcdefghijklmnopqrs\xF0\x9F\x90\xB1", username_refusal::too_long, {}},
        {"abcdefghijklmnopqr\xF0\x9F\x90\xB1", username_refusal::none, {}},
        // The lobby's field separator, and text that is not a name at all.
        {"ab|cde", username_refusal::separator, {}},
        {"ab\tcde", username_refusal::invalid_characters, {}},
        {"abc\xC2\x85" "de", username_refusal::invalid_characters, {}},
        {"abc\xFF" "de", username_refusal::invalid_characters, {}},
        // Exact, case-sensitive parts, each list reporting its own first match.
        {"supercaca", username_refusal::blocked_word, {"caca"}},
        {"superCACA", username_refusal::none, {}},
        {"bullshit!", username_refusal::blocked_word, {"shit"}},
        {"cacashit", username_refusal::blocked_word, {"caca", "shit"}},
        {"animal", username_refusal::none, {}},
        {"un mal", username_refusal::blocked_word, {" mal"}},
    };
    for (const Case& c : cases) {
        const UsernameCheck check = CheckUsername(c.name, lists);
        EXPECT_EQ(check.refusal, c.refusal) << c.name;
        EXPECT_EQ(check.blocked_by, c.blocked_by) << c.name;
    }
}

TEST(UsernameRulesTest, EachLanguageHasItsListAndEnglishNone) {
    EXPECT_EQ(BlockedWordListFor("spanish"), "Spanish_swear_");
    EXPECT_EQ(BlockedWordListFor("hindi"), "Hindi_swear_");
    for (const char* lang : {"", "english", "klingon"}) EXPECT_FALSE(BlockedWordListFor(lang)) << lang;
}

}  // namespace
}  // namespace zorbel
