/*
 * Fills a data folder with saved creatures by letting the game's own tool encode each record. For
 * each creature the stats go to a temporary JSON file, the tool joins them with a shared picture
 * into a .bytes record, and an entry is added to the index text. The index is written last, so a
 * failure on the way returns false before any new index exists. Record and entry are tied by the
 * creature's position in the list.
 */
#include "tests/support/SavedCreatures.h"

#include "engine/graphics/Png.h"
#include "engine/io/Files.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

namespace zorbel::testing {

namespace {

// Goes into both the record and its index entry, so the two agree on the date.
constexpr const char* kSavedOn = "6/1/2026 9:00:00 AM";

// A move as the content writes it: one target, one effect, one look.
std::string Move(const std::string& name, const std::string& description, const std::string& apply,
                 const std::string& effect, const std::string& look) {
    // The lines keyed by the move's name must repeat it exactly, so all are built from `name`. For
    // "Bite" with "APL_NOW" this gives "Initial_Apply=APL_NOW(Bite,ENM)" and later
    // "Bite|Effect=EFF_DEC_HP(med)".
    return "Name=" + name + "\nDescription=" + description + "\nInitial_Apply=" + apply + "(" + name +
           ",ENM)\nApplicator0|AlphaSegment=None\nApplicator0|BetaSegment=" + look +
           "\nApplicator0|AlphaSound=None\nApplicator0|CasterColorChange=None\n" + name + "|Effect=" + effect + "\n" +
           name + "|ParticleSymbol=star\n" + name + "|ParticleColor=red\n" + name +
           "|ParticleEmissionStyle=EmitOneLarge\n" + name + "|ParticleSound=smack";
}

// The record's stats in the order the game saves them.
nlohmann::ordered_json StatsOf(const SavedCreature& creature) {
    // ordered_json keeps the keys as inserted, where plain nlohmann::json would sort them by name.
    nlohmann::ordered_json stats = {
        {"Name", creature.name},
        {"Facts", "The " + creature.name + " keeps to itself until it trusts you."},
        {"Special Ability", "None"},
        {"Location", "Deep old forests"},
        {"Average Lifespan", "40 years"},
        {"Temperament", "Calm (rarely bothered)"},
        {"Preferred Food", "Sunlight (it feeds on warmth)"},
        {"Strength", "C (better than most)"},
        {"Speed", "C (better than most)"},
        {"Intelligence", "C (better than most)"},
        {"Beauty", "C (better than most)"},
        {"Mystical", "C (better than most)"},
        {"Stars", std::to_string(creature.stars)},
        {"Vitality", "5"},
        {"Attack", "5"},
        {"Defense", "5"},
        {"Accuracy", "5"},
        {"Dodge", "5"},
        {"Luck", "5"},
        {"Move0", Move("Bite", "A quick snap at one enemy.", "APL_NOW", "EFF_DEC_HP(med)", "AttackQuickBash")},
        {"Move1", Move("Scratch", "A swipe at one enemy.", "APL_NOW", "EFF_DEC_HP(low)", "AttackQuickBash")},
        {"Move2", Move("Dazzle", "A flash that makes the enemy miss.", "APL_NOW",
                       "EFF_DEC_ACC(low-med). LAST. LENGTH(short)", "AttackSpinQuick")},
        {"Move3", Move("Snare", "Sets a trap that stuns whoever springs it.", "APL_TRP",
                       "EFF_LSE_TRN(low). LAST. LENGTH(short)", "None")},
        {"color_scheme", "#75D15E,#2CB886"},
        {"color_scheme_golden", "#FFD700,#2CB886"},
        {"Date Saved", kSavedOn},
        {"animal_a", creature.animal_a},
        {"animal_b", creature.animal_b},
        {"level", std::to_string(creature.level)},
        {"curr_exp", "0"},
        {"next_exp", "5"},
    };
    // A key already present keeps its place and takes the new value; an unknown one is appended.
    // The index is written from the struct's fields, so stars, level and name belong there rather
    // than in this map.
    for (const auto& [key, value] : creature.stats) stats[key] = value;
    return stats;
}

// Wraps a path as one shell word. The path must hold no single quote, which would end the word
// early.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

bool WriteSavedCreatures(const std::filesystem::path& data, const std::vector<SavedCreature>& creatures) {
    const std::filesystem::path folder = data / "SavedAnimals";
    if (!engine::CreateDirectories(folder).ok()) return false;
    // A small square picture, its colour all that the saved screen shows of it.
    engine::RgbaImage image{8, 8, std::vector<uint8_t>(8 * 8 * 4, 0xC0)};
    // The picture is encoded once and its file is shared by all records, so it has to stay until
    // the loop is over.
    const auto picture = engine::EncodePng(image);
    if (!picture || !engine::WriteFileAtomic(data / "picture.png", *picture).ok()) return false;
    std::string index;
    for (size_t id = 0; id < creatures.size(); ++id) {
        const SavedCreature& creature = creatures[id];
        const std::filesystem::path stats = data / ("stats_" + std::to_string(id) + ".json");
        if (!engine::WriteFileAtomic(stats, StatsOf(creature).dump()).ok()) return false;
        const std::string command = std::string(ZORBEL_BINARY_DIR) + "/app/zorbel-tool record make --stats " +
                                    Quoted(stats) + " --image " + Quoted(data / "picture.png") + " " +
                                    Quoted(folder / ("creature_" + std::to_string(id) + ".bytes"));
        // Zero means that the shell ran and the tool succeeded; a failed start and a refusal both
        // give another value. Leaving here keeps the stats file and the picture in the folder.
        if (std::system(command.c_str()) != 0) return false;
        std::filesystem::remove(stats);
        // Seven lines and a blank one. The first creature, "Rabger" with the default stars and
        // level, gives "[0]", "3", the date, "1", its two animals and "Rabger".
        index += "[" + std::to_string(id) + "]\n" + std::to_string(creature.stars) + "\n" + kSavedOn + "\n" +
                 std::to_string(creature.level) + "\n" + creature.animal_a + "\n" + creature.animal_b + "\n" +
                 creature.name + "\n\n";
    }
    std::filesystem::remove(data / "picture.png");
    return engine::WriteFileAtomic(data / "quick_facts2.txt", index).ok();
}

}  // namespace zorbel::testing
