// The age table's grammar and its two lookups.
#include "services/AgeTable.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

TEST(AgeTable, ReadsOnlyWellFormedLines) {
    struct Case {
        const char* text;
        const char* key;
        int age;  // -1: the key is not in the table
    };
    const Case cases[] = {
        {"US-CA=16", "US-CA", 16},
        {"  US-ALL =  13  ", "US-ALL", 13},
        {"US-ALL = 16 # note", "US-ALL", -1},   // the value is no integer
        {"US-ALL=1=6", "US-ALL", -1},           // two "="
        {"US-ALL=", "US-ALL", -1},
        {"# x=18", "# x", -1},                  // a comment
        {" # x=18", "# x", 18},                 // a blank first: no comment
        {"us-all=15", "US-ALL", -1},            // codes are compared exactly
        {"FR-ALL=15\r\nFR-ALL=17", "FR-ALL", 17},  // the later line wins
        {"DE-ALL=99999999999", "DE-ALL", -1},   // beyond 32 bits
        {"\n\r\nIT-ALL=14\r", "IT-ALL", 14},
    };
    for (const Case& c : cases) {
        const AgeTable table = AgeTable::Parse(c.text);
        const auto found = table.ages().find(c.key);
        if (c.age < 0) {
            EXPECT_EQ(found, table.ages().end()) << c.text;
        } else {
            ASSERT_NE(found, table.ages().end()) << c.text;
            EXPECT_EQ(found->second, c.age) << c.text;
        }
    }
}

TEST(AgeTable, LocatedDevicesTakeTheirRegionThenTheirCountryThenThirteen) {
    struct Case {
        const char* text;
        const char* country;
        const char* region;
        int age;
    };
    const Case cases[] = {
        {"US-CA=16\nUS-ALL=14", "US", "CA", 16},
        {"US-ALL=14", "US", "CA", 14},
        {"GB-ALL=15", "US", "CA", 13},
        {"US-=15\nUS-ALL=14", "US", "", 15},  // an empty region is a key like any other
        {"US-ALL=14", "US", "", 14},
        {"US-CA=16", "us", "ca", 13},
        {"US-ALL=10", "US", "TX", 10},        // the table may ask for less than 13
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AgeTable::Parse(c.text).CountrySpecificAge(c.country, c.region), c.age) << c.text;
    }
}

TEST(AgeTable, UnlocatedDevicesTakeTheStrictestAgeAndNeverLessThanThirteen) {
    EXPECT_EQ(AgeTable::Parse("US-ALL=13\nDE-ALL=16\nFR-ALL=15").MaximumAge(), 16);
    EXPECT_EQ(AgeTable::Parse(" # x=18\nDE-ALL=16").MaximumAge(), 18);
    // A duplicate's earlier value still counts for the strictest age.
    EXPECT_EQ(AgeTable::Parse("DE-ALL=17\nDE-ALL=14").MaximumAge(), 17);
    EXPECT_EQ(AgeTable::Parse("US-ALL=10").MaximumAge(), 13);
    EXPECT_EQ(AgeTable::Parse("").MaximumAge(), 13);
}

}  // namespace
}  // namespace zorbel
