/*
 * Checks how text becomes a number and a number becomes text. The parsers take the whole string or
 * nothing: white space around the number is allowed, but a stray character or a value out of range
 * gives an empty optional, not a partial or clamped result. The formatters write the shortest text
 * that reads back as the same value, which ties the two directions together.
 */
#include "engine/text/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Numbers, ParseInt32) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Both ends of the range are paired with the first value beyond them. A sign must be followed
    // directly by a digit, and leading zeros do not switch to octal.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"-0", 0},
        {" \t12\r\n", 12},                // surrounding white space, a trailing line break included
        {"1000\n", 1000},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},     // overflow
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"- 5", std::nullopt},
        {"+-5", std::nullopt},
        {"5-", std::nullopt},
        {"1 2", std::nullopt},
        {"1,000", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"\xEF\xBB\xBF" "5", std::nullopt},  // a byte order mark is not white space
        {"\xC2\xA0" "5", std::nullopt},      // nor, for numbers, is a no-break space
        {"\xD9\xA5", std::nullopt},          // digits of other scripts do not count
    };
    for (const auto& c : cases) {
        // PrintToString escapes the text, so line breaks and raw bytes can be read in a failure.
        EXPECT_EQ(engine::ParseInt32(c.text), c.value) << testing::PrintToString(c.text);
    }
}

TEST(Numbers, ParseFloat) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Empty braces stand for no value. A digit on one side of the point is enough, but a lone
    // point is not; the words inf and nan are refused, as is 1e999, which overflows a double.
    const Case cases[] = {
        {"0.5", 0.5},   {"-1.25", -1.25}, {"+3", 3},  {".5", 0.5},     {"5.", 5},         {" 2.5e2 ", 250},
        {"1E-2", 0.01}, {"-0", -0.0},     {"", {}},   {".", {}},       {"1e", {}},        {"1,5", {}},
        {"1.2.3", {}},  {"inf", {}},      {"nan", {}}, {"0x1p3", {}},  {"1e999", {}},
    };
    for (const auto& c : cases) {
        auto d = engine::ParseDouble(c.text);
        EXPECT_EQ(d.has_value(), c.value.has_value()) << c.text;
        if (d && c.value) {
            EXPECT_DOUBLE_EQ(*d, *c.value) << c.text;
        }
    }
    EXPECT_EQ(engine::ParseFloat("0.1"), 0.1f);
    EXPECT_FALSE(engine::ParseFloat("1e39"));  // beyond float, fine for double
    EXPECT_TRUE(engine::ParseDouble("1e39"));
}

TEST(Numbers, ShortestRoundTripText) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{0.1f, "0.1"}, {1.0f, "1"}, {-2.5f, "-2.5"}, {1e20f, "1e+20"}, {0.3333333432674408f, "0.33333334"}};
    for (const auto& c : cases) EXPECT_EQ(engine::FloatToString(c.value), c.text);
    EXPECT_EQ(engine::DoubleToString(0.1), "0.1");

    // 16777217 is 2^24 + 1, which a float cannot hold, so the value tested is 16777216. 7e-40 is
    // subnormal, below min(), and must not be refused as out of range.
    for (float v : {0.1f, 1.0f / 3, 16777217.0f, std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                    -123.456f, 7e-40f}) {
        auto back = engine::ParseFloat(engine::FloatToString(v));
        ASSERT_TRUE(back) << engine::FloatToString(v);
        EXPECT_EQ(*back, v);
    }
}

}  // namespace
