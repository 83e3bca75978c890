// The device language of a desktop, read from its locale variables as a phone
// reads it from its settings.
#include "engine/core/Device.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

TEST(DeviceLanguage, TheFirstLocaleVariableSetGivesTheTwoLetterCode) {
    using Variables = std::map<std::string, std::string>;
    struct Case {
        Variables variables;
        std::string language;
    };
    // LANGUAGE goes before LC_ALL, LC_MESSAGES and LANG; an empty one is passed over. C and POSIX
    // count as set and give "en", so LC_ALL=POSIX hides a French LANG. Of a list such as "it:fr"
    // the first entry counts, and a three-letter code stays whole.
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
        {{{"LC_MESSAGES", "es_ES"}, {"LC_ALL", "pt_BR.UTF-8"}}, "pt"},
        {{{"LC_ALL", "pt_BR"}, {"LANGUAGE", "it:fr"}}, "it"},
        {{{"LANGUAGE", ""}, {"LANG", "VI_VN@saigon"}}, "vi"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "fr_FR"}}, "en"},
        {{{"LANG", "fil_PH"}}, "fil"},
        {{{"LANG", "1234"}}, "en"},
    };
    for (const Case& c : cases) {
        // Null stands for an unset variable, as with getenv; the other pointers stay valid because
        // the map outlives the call.
        const std::string language = LanguageFromEnvironment([&](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(language, c.language) << ::testing::PrintToString(c.variables);
    }
}

}  // namespace
}  // namespace engine
