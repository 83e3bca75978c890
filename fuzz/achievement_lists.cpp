// The achievement lists are text files of the pack, shipped but read by rules
// that must hold for any text. Split as the asset loader splits a text file,
// the lines are read as an achievement list and as an animal-stars list: each
// line gives at most one achievement or one problem, and a problem names its
// line.
#include "framework/ResourceControl.h"
#include "fuzz/MaxLength.h"
#include "menus/AchievementLists.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The shipped lists are a few hundred bytes; a list of hundreds of achievements.
ZORBEL_FUZZ_MAX_LENGTH(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines =
        zorbel::ResourceControl::SplitTextFileLines(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& parse : {zorbel::ParseAchievementList(lines), zorbel::ParseAnimalStarsList(lines)}) {
        if (parse.achievements.size() + parse.problems.size() > lines.size()) __builtin_trap();
        for (const std::string& problem : parse.problems) {
            if (!problem.starts_with("line ")) __builtin_trap();
        }
    }
    for (const zorbel::ListedAchievement& listed : zorbel::ParseAnimalStarsList(lines).achievements) {
        if (!listed.is_animal_stars_achievement || listed.key != zorbel::animal_stars_key_prefix + listed.animal_stars_animal)
            __builtin_trap();
    }
    return 0;
}
