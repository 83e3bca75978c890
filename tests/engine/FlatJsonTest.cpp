// The one-pass reader of a flat JSON object: what it hands over, and every
// way a text can fail to be one.
#include "engine/io/FlatJson.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Kind = FlatJsonValue::Kind;
using Members = std::vector<std::pair<std::string, std::pair<Kind, std::string>>>;

// Collects the members in the order the callback receives them, in a vector and not a map, so a
// repeated key stays visible. What was handed over before a failure is returned too, so a caller
// that cares about failure has to pass a status.
Members Read(std::string_view text, Status* status = nullptr) {
    Members members;
    const Status read = ReadFlatJsonObject(text, [&](std::string key, FlatJsonValue value) {
        members.emplace_back(std::move(key), std::make_pair(value.kind, std::move(value.text)));
    });
    if (status) *status = read;
    return members;
}

TEST(FlatJson, HandsOverEachMemberInOrderWithNumbersAsWritten) {
    Status status;
    const Members members = Read("\xEF\xBB\xBF {\"i\":-0, \"n\" : 1.5e-3 ,\"big\":1e400,\"s\":\"a\\u00e9\\ud83d\\ude00\\/\\t\","
                                 "\"t\":true,\"f\":false,\"z\":null,\"i\":12345678901234567890}\r\n",
                                 &status);
    ASSERT_TRUE(status) << status.error().message;
    // Numbers are compared as text because conversion would lose them: -0 has no integer form,
    // 1e400 is beyond a double, and 12345678901234567890 is beyond a signed 64-bit integer. The
    // key "i" is expected twice, at its own places.
    const Members expected = {{"i", {Kind::Integer, "-0"}},
                              {"n", {Kind::Number, "1.5e-3"}},
                              {"big", {Kind::Number, "1e400"}},
                              {"s", {Kind::String, "a\xC3\xA9\xF0\x9F\x98\x80/\t"}},
                              {"t", {Kind::Boolean, "true"}},
                              {"f", {Kind::Boolean, "false"}},
                              {"z", {Kind::Null, ""}},
                              {"i", {Kind::Integer, "12345678901234567890"}}};
    EXPECT_EQ(members, expected);
    EXPECT_TRUE(Read("{}").empty());
}

TEST(FlatJson, RefusesWhatIsNotAFlatObject) {
    // Offsets count from 0 in the bytes left after the C++ escapes. A cut-off object points at its
    // end, so the seven bytes of {"a": 1 give 7. A misspelt word points at its first letter, while
    // a bad escape points past what was read: in "\x" the x is byte 8 and the error says 9.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "not valid JSON (at byte 0)"},
        {"  ", "not valid JSON (at byte 2)"},
        {"[1]", "not a JSON object"},
        {"\"a\"", "not a JSON object"},
        {"{\"a\": [1]}", "a value is nested below the top object"},
        {"{\"a\": 1, \"b\": {\"c\": 1}}", "a value is nested below the top object"},
        {"{\"a\": 1", "not valid JSON (at byte 7)"},
        {"{\"a\": 1,}", "not valid JSON (at byte 8)"},
        {"{\"a\" 1}", "not valid JSON (at byte 5)"},
        {"{a: 1}", "not valid JSON (at byte 1)"},
        {"{\"a\": 1} x", "not valid JSON (at byte 9)"},
        {"{\"a\": 1}{}", "not valid JSON (at byte 8)"},
        {"{\"a\": 01}", "not valid JSON (at byte 7)"},
        {"{\"a\": 1.}", "not valid JSON (at byte 8)"},
        {"{\"a\": .5}", "not valid JSON (at byte 6)"},
        {"{\"a\": -}", "not valid JSON (at byte 7)"},
        {"{\"a\": 1e}", "not valid JSON (at byte 8)"},
        {"{\"a\": +1}", "not valid JSON (at byte 6)"},
        {"{\"a\": tru}", "not valid JSON (at byte 6)"},
        {"{\"a\": NaN}", "not valid JSON (at byte 6)"},
        {"{\"a\": \"b}", "not valid JSON (at byte 9)"},
        {"{\"a\": \"\\x\"}", "not valid JSON (at byte 9)"},
        {"{\"a\": \"\\u12\"}", "not valid JSON (at byte 12)"},
        {"{\"a\": \"\\ud83d\"}", "not valid JSON (at byte 13)"},
        {"{\"a\": \"\\ude00\"}", "not valid JSON (at byte 13)"},
        {"{\"a\": \"tab\there\"}", "not valid JSON (at byte 10)"},
        {"{\"a\": \"\xC3\"}", "not valid JSON (at byte 7)"},
        {"{\"\xFF\": 1}", "not valid JSON (at byte 2)"},
    };
    for (const auto& c : cases) {
        Status status;
        Read(c.text, &status);
        // Stops at the first text that is wrongly accepted, since there would be no error message
        // to compare.
        ASSERT_FALSE(status) << c.text;
        EXPECT_EQ(status.error().message, c.error) << c.text;
    }
}

}  // namespace
}  // namespace engine
