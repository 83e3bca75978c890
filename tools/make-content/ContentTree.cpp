/*
 * Builds a sample content tree in two steps: ReadCatalogue turns the text lists into animals,
 * inanimate names and ordered pairs, and WriteContentTree writes the files of each pair and each
 * animal from that result. Choices such as colours, moves and grades come from hashes of the names
 * rather than a random source, so the same lists lead to the same choices on every run. Within a
 * pair the picture and videos are made first, because the shared stats text carries seeds cut from
 * their bytes. Failures travel up as false with a reason in `error`, and the first one ends the
 * work.
 */
#include "ContentTree.h"

#include "Mp4Writer.h"
#include "WebPWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace zorbel::tools {

namespace fs = std::filesystem;

namespace {

// ---- Reading the lists -------------------------------------------------------

std::vector<std::string> ReadLines(const fs::path& file, bool& found) {
    // A file that cannot be opened sets `found` to false and yields no lines, so callers choose
    // whether a missing list is an error.
    std::ifstream in(file, std::ios::binary);
    found = bool(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the '\r' of Windows line ends in place, and names are compared
        // exactly, so it has to go. Blank lines are dropped, but spaces around a name are kept.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// The search starts again from the front after each cut, so a match formed by joining the two
// sides goes as well. `what` must not be empty: find would then succeed forever.
void RemoveAll(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what)) text.erase(at, what.size());
}

// ---- Deterministic choices ---------------------------------------------------

uint64_t Hash(std::string_view text, uint64_t salt = 0) {
    // This is 64-bit FNV-1a with the salt mixed into its start value. The last step folds high
    // bits into the low ones, which the callers' small shifts and remainders depend on. Changing
    // anything here changes the generated names' colours, moves, grades and video seeds.
    uint64_t hash = 0xCBF29CE484222325ull ^ salt;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001B3ull;
    return hash ^ (hash >> 29);
}

// The remainder keeps any hash inside the table. Adding or reordering rows therefore changes what
// existing names draw. Callers shift the hash by different amounts so that their draws do not all
// follow the same low bits.
template <class T, size_t N>
const T& Pick(const T (&table)[N], uint64_t hash) {
    return table[hash % N];
}

Rgb ColourOf(std::string_view animal) {
    // Each channel takes its own byte of the hash and lands between 40 and 219.
    const uint64_t h = Hash(animal, 7);
    // Kept away from black and white so that both colours of a pair show.
    return Rgb{uint8_t(40 + h % 180), uint8_t(40 + (h >> 8) % 180), uint8_t(40 + (h >> 16) % 180)};
}

std::string Html(Rgb c) {
    // Seven characters and the closing null fill the buffer exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

// Only ASCII letters change; an empty text or one starting with any other byte comes back as it
// was, whatever the locale.
std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

// "cat" and "dog" make "Cog": the front of the first name and the back of the second.
std::string CreatureName(const std::string& a, const std::string& b) {
    // Spaces go first so that they do not count towards the halves. The front half rounds up and
    // the back half starts at size / 2, so "tiger" and "bear" give "tig" + "ar", which becomes
    // "Tigar". Lengths are in bytes.
    std::string first = a, second = b;
    RemoveAll(first, " ");
    RemoveAll(second, " ");
    return Capitalised(first.substr(0, (first.size() + 1) / 2) + second.substr(second.size() / 2));
}

// ---- Stats texts -------------------------------------------------------------

struct Move {
    const char* name;
    const char* description;
    const char* lines;  // the move text after Name and Description
};

// Four slots: the first two are ordinary moves, the third the special ability
// and the fourth the ultra ability, each drawn from its own list.
const Move kOrdinaryMoves[] = {
    {"Bite", "A quick snap at one enemy.",
     "Initial_Apply=APL_NOW(Bite,ENM)\nApplicator0|AlphaSegment=None\nApplicator0|BetaSegment=AttackQuickBash\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=None\nBite|Effect=EFF_DEC_HP(med)\n"
     "Bite|ParticleSymbol=star\nBite|ParticleColor=red\nBite|ParticleEmissionStyle=EmitOneLarge\nBite|ParticleSound=smack"},
    {"Shell Up", "Hardens against incoming blows for a while.",
     "Initial_Apply=APL_NOW(Harden,SLF)\nApplicator0|AlphaSegment=IntroRevUp\nApplicator0|BetaSegment=None\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=Yes\nHarden|Effect=EFF_DEC_IN_DMG(med). LAST. LENGTH(med)\n"
     "Harden|ParticleSymbol=shield\nHarden|ParticleColor=blue\nHarden|ParticleEmissionStyle=EmitOneLarge\nHarden|ParticleSound=shield"},
    {"Venom Sting", "Poisons one enemy, hurting it every turn.",
     "Initial_Apply=APL_RPT(Venom,ENM)\nApplicator0|AlphaSegment=None\nApplicator0|BetaSegment=AttackQuickBash\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=None\nVenom|Effect=EFF_DEC_HP(low). LAST. LENGTH(short-med)\n"
     "Venom|ParticleSymbol=skull\nVenom|ParticleColor=green\nVenom|ParticleEmissionStyle=EmitOneLarge\nVenom|ParticleSound=hiss"},
    {"Dazzle", "A flash that makes the enemy miss.",
     "Initial_Apply=APL_NOW(Dazzle,ENM)\nApplicator0|AlphaSegment=None\nApplicator0|BetaSegment=AttackSpinQuick\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=None\nDazzle|Effect=EFF_DEC_ACC(low-med). LAST. LENGTH(short)\n"
     "Dazzle|ParticleSymbol=star\nDazzle|ParticleColor=yellow\nDazzle|ParticleEmissionStyle=EmitOneLarge\nDazzle|ParticleSound=sparkle"},
    {"Wild Roar", "A roar that either frightens or enrages.",
     "Initial_Apply=APL_NOW(Roar,ENA)\nApplicator0|AlphaSegment=None\nApplicator0|BetaSegment=AttackGrabAndShake\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=None\nRoar|Effect=RAND(Fear,Rage)\n"
     "Fear|Effect=EFF_DEC_OUT_DMG(low). LAST. LENGTH(short)\nRage|Effect=EFF_INC_OUT_DMG(med). LAST. LENGTH(short)\n"
     "Fear|ParticleSymbol=skull\nFear|ParticleColor=purple\nFear|ParticleEmissionStyle=EmitOneLarge\nFear|ParticleSound=roar\n"
     "Rage|ParticleSymbol=fire\nRage|ParticleColor=red\nRage|ParticleEmissionStyle=EmitOneLarge\nRage|ParticleSound=roar\n"
     "Roar|ParticleSymbol=note\nRoar|ParticleEmissionStyle=EmitOneLarge\nRoar|ParticleSound=roar"},
};
// Each name applied in Initial_Apply needs its own Effect and Particle lines, and each application
// its own ApplicatorN lines, counted from 0: Blessing applies Heal twice and so has Applicator0
// and Applicator1.
const Move kSpecialMoves[] = {
    {"Time Bomb", "Plants a charge that goes off a few turns later.",
     "Initial_Apply=APL_DLY(Bomb,ENM,med)\nApplicator0|AlphaSegment=None\nApplicator0|BetaSegment=AttackThrowSmallProjectile\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=None\nBomb|Effect=EFF_DEC_HP(high)\n"
     "Bomb|ParticleSymbol=clock\nBombTimeup|ParticleSymbol=fire\nBomb|ParticleColor=orange\n"
     "Bomb|ParticleEmissionStyle=EmitOneLarge\nBomb|ParticleSound=tick_tock"},
    {"Snare", "Sets a trap that stuns whoever springs it.",
     "Initial_Apply=APL_TRP(Snare,ENM)\nApplicator0|AlphaSegment=None\nApplicator0|BetaSegment=None\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=None\nSnare|Effect=EFF_LSE_TRN(low). LAST. LENGTH(short)\n"
     "Snare|ParticleSymbol=bear_trap\nSnare|ParticleColor=grey\nSnare|ParticleEmissionStyle=EmitOneLarge\nSnare|ParticleSound=set_trap"},
    {"Blessing", "Heals itself and its friends.",
     "Initial_Apply=APL_NOW(Heal,SLF). APL_NOW(Heal,ALA)\nApplicator0|AlphaSegment=IntroRevUp\nApplicator0|BetaSegment=None\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=Yes\nApplicator1|AlphaSegment=None\n"
     "Applicator1|BetaSegment=None\nApplicator1|AlphaSound=None\nApplicator1|CasterColorChange=None\n"
     "Heal|Effect=EFF_INC_HP(med)\nHeal|ParticleSymbol=heart\nHeal|ParticleColor=pink\n"
     "Heal|ParticleEmissionStyle=EmitOneLarge\nHeal|ParticleSound=heal"},
};
const Move kUltraMoves[] = {
    {"Cataclysm", "Strikes every enemy at once.",
     "Initial_Apply=APL_NOW(Cataclysm,ENA)\nApplicator0|AlphaSegment=IntroRevUp\nApplicator0|BetaSegment=AttackMeteor\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=Yes\nCataclysm|Effect=EFF_DEC_HP(high)\n"
     "Cataclysm|ParticleSymbol=fire\nCataclysm|ParticleColor=red\nCataclysm|ParticleEmissionStyle=EmitOneLarge\n"
     "Cataclysm|ParticleSound=explosion"},
    {"Mirror Aura", "Turns strikes back on those who make them.",
     "Initial_Apply=APL_NOW(Mirror,SLF)\nApplicator0|AlphaSegment=IntroRevUp\nApplicator0|BetaSegment=None\n"
     "Applicator0|AlphaSound=None\nApplicator0|CasterColorChange=Yes\nMirror|Effect=EFF_REF_DMG(med-high). LAST. LENGTH(short-med)\n"
     "Mirror|ParticleSymbol=shield\nMirror|ParticleColor=white\nMirror|ParticleEmissionStyle=EmitOneLarge\n"
     "Mirror|ParticleSound=shield"},
};

// The result has no newline at its end because Section adds one; a newline at the end of a move's
// `lines` would leave an empty line in the section.
std::string MoveText(const Move& move) {
    return std::string("Name=") + move.name + "\nDescription=" + move.description + "\n" + move.lines;
}

// With 16 grades, Pick uses just the lowest four bits of the hash, which is why the explanation
// beside a grade is drawn from the bits above them.
const char* const kGrades[] = {"S", "A++", "A+", "A", "A-", "B+", "B", "B-", "C+", "C", "C-", "D+", "D", "D-", "E", "F"};

// The words of one language's stats text. Languages without words of their own
// here carry the English ones: the sample host serves every language the game
// can ask for, so no player meets a missing file.
struct Words {
    // Used directly as a printf format, so it must hold exactly one "%s", and a literal percent
    // sign has to be doubled.
    const char* facts;  // "%s" is the creature's name
    // Pick counts the declared size, so every slot of these arrays must be filled: a shorter list
    // leaves null pointers that a draw can hit. Entries at the same index should mean the same in
    // every language, as one hash picks the index for all of them.
    const char* abilities[3];
    const char* locations[3];
    const char* lifespans[3];
    const char* temperaments[3];
    const char* foods[3];
    const char* uses[3];
    const char* explanations[4];
};

const Words kEnglish = {
    "The %s is a rare blend of its two parents, and it is known to keep to itself until it trusts you.",
    {"Echo Sense (finds anything hidden nearby)", "Iron Hide (shrugs off small blows)", "Quick Step (always moves first)"},
    {"Misty highlands", "Warm coastal caves", "Deep old forests"},
    {"12 years", "40 years", "Unknown"},
    {"Playful (loves a chase)", "Calm (rarely bothered)", "Stubborn (does things its own way)"},
    {"Berries (the sweeter the better)", "Fish (caught fresh)", "Sunlight (it feeds on warmth)"},
    {"Lighting (glows at night)", "Building (strong as stone)", "Travel (carries a rider)"},
    {"better than most", "about average", "a true champion", "still learning"},
};

const Words kFrench = {
    "Le %s est un rare mélange de ses deux parents, et il reste discret tant qu'il ne vous fait pas confiance.",
    {"Sens de l'écho (trouve tout ce qui est caché)", "Peau de fer (ignore les petits coups)", "Pas rapide (agit toujours en premier)"},
    {"Hautes terres brumeuses", "Grottes côtières", "Vieilles forêts profondes"},
    {"12 ans", "40 ans", "Inconnue"},
    {"Joueur (adore les poursuites)", "Calme (rarement dérangé)", "Têtu (n'en fait qu'à sa tête)"},
    {"Baies (les plus sucrées)", "Poisson (pêché frais)", "Soleil (il se nourrit de chaleur)"},
    {"Éclairage (brille la nuit)", "Construction (solide comme la pierre)", "Voyage (porte un cavalier)"},
    {"mieux que la plupart", "dans la moyenne", "un vrai champion", "encore en apprentissage"},
};

struct Language {
    const char* file_word;  // as it stands in " (stats_<word>).txt"
    // Points at a static table that several languages may share.
    const Words* words;
};

// WritePair writes one stats file per row for every pair, so a new row is all a further language
// needs once its words exist.
const Language kLanguages[] = {
    {"English", &kEnglish},    {"French", &kFrench},         {"Indonesian", &kEnglish},
    {"Portuguese", &kEnglish}, {"Italian", &kEnglish},       {"Vietnamese", &kEnglish},
    {"Spanish", &kEnglish},    {"Hindi in Devanagari script", &kEnglish},
};

std::string Section(std::string_view key, std::string_view value) {
    return "[" + std::string(key) + "]\n" + std::string(value) + "\n";
}

// `h` is the pair's hash and does not depend on the language, so all translations of a pair
// describe the same creature: where English says "40 years", French says "40 ans". Inanimate pairs
// get a use in place of temperament and food, and another list of graded qualities.
std::string TranslatedText(const Words& words, const std::string& name, bool inanimate, uint64_t h) {
    // snprintf cuts the sentence at 255 bytes and still ends it with a null. Accented letters take
    // more than one byte in UTF-8, so a translation reaches that limit sooner than its letter
    // count suggests.
    char facts[256];
    std::snprintf(facts, sizeof facts, words.facts, name.c_str());
    std::string text = Section("Name", name) + Section("Facts", facts) +
                       Section("Special Ability", Pick(words.abilities, h >> 3)) +
                       Section("Location", Pick(words.locations, h >> 5)) +
                       Section("Average Lifespan", Pick(words.lifespans, h >> 7));
    if (inanimate) {
        text += Section("Commonly used for", Pick(words.uses, h >> 9));
    } else {
        text += Section("Temperament", Pick(words.temperaments, h >> 9)) +
                Section("Preferred Food", Pick(words.foods, h >> 11));
    }
    static const char* const animate[] = {"Strength", "Speed", "Intelligence", "Beauty", "Mystical"};
    static const char* const things[] = {"Utility", "Value", "Convenience", "Beauty", "Mystical"};
    // Both lists must have the same length for this reference to bind to either, and the loop
    // below must match that length.
    const auto& graded = inanimate ? things : animate;
    for (size_t i = 0; i < 5; ++i) {
        // The quality's name is hashed with the pair's hash as salt, so each quality gets its own
        // grade, and the same one in every language.
        const uint64_t g = Hash(graded[i], h);
        text += Section(graded[i], std::string(Pick(kGrades, g)) + " (" + Pick(words.explanations, g >> 4) + ")");
    }
    return text;
}

// Holds the encoded bytes of a pair, so that the seeds in the shared text come from exactly what
// is written to disk.
struct PairFiles {
    std::vector<uint8_t> picture, regular_video, golden_video;
};

std::string SharedText(const std::string& a, const std::string& b, const PairFiles& files, uint64_t h) {
    // Stars run from 3 to 14, and each skill below from 4 to 15.
    std::string text = Section("Stars", std::to_string(3 + h % 12));
    static const char* const skills[] = {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"};
    for (const char* skill : skills) text += Section(skill, std::to_string(4 + Hash(skill, h) % 12));
    const size_t first = h % std::size(kOrdinaryMoves);
    // The step from the first move is 1 to 4 with five moves in the table, so it never comes back
    // to the same one. With first = 3 and (h >> 8) % 4 = 2 the second is (3 + 1 + 2) % 5 = 1. The
    // table needs at least two moves, or the inner remainder divides by zero.
    const size_t second = (first + 1 + (h >> 8) % (std::size(kOrdinaryMoves) - 1)) % std::size(kOrdinaryMoves);
    text += Section("Move0", MoveText(kOrdinaryMoves[first]));
    text += Section("Move1", MoveText(kOrdinaryMoves[second]));
    text += Section("Move2", MoveText(Pick(kSpecialMoves, h >> 16)));
    text += Section("Move3", MoveText(Pick(kUltraMoves, h >> 20)));
    // The colours stand in the pair's order, the same two that WritePair gives to the picture.
    text += Section("color_scheme", Html(ColourOf(a)) + "," + Html(ColourOf(b)));
    text += Section("color_scheme_golden", "#FFD700," + Html(ColourOf(b)));
    // Item 0 is not checked by the game; items 1 to 3 are the seeds of the picture
    // and of the regular and golden videos.
    text += Section("seeds", "zl3," + MiddleBytesHex(files.picture) + "," + MiddleBytesHex(files.regular_video) + "," +
                                 MiddleBytesHex(files.golden_video));
    return text;
}

// ---- Writing -----------------------------------------------------------------

bool WriteFile(const fs::path& file, std::string_view bytes, std::string& error) {
    std::error_code code;
    // The result is not checked here: without the folder the file does not open, and the stream's
    // state reports that below.
    fs::create_directories(file.parent_path(), code);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so a disk that fills up at the last moment also
    // shows in the check that follows.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Views the bytes as characters without copying them; the view is used only during the call.
bool WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
    return WriteFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::vector<uint8_t> Video(std::string_view key) {
    Mp4Description description;
    // The key reaches the video only through this seed; the other fields keep their defaults. The
    // suffixes " regular", " golden" and " base" in the callers give each video its own key.
    description.payload_seed = Hash(key, 11);
    return WriteMp4(description);
}

bool WritePair(const fs::path& root, const Catalogue& catalogue, const std::string& a, const std::string& b,
               std::string& error) {
    // The order of the names matters: "cat x dog" goes to "cat/x dog/" and hashes differently from
    // "dog x cat".
    const std::string pair = a + " x " + b;
    const fs::path folder = root / a / ("x " + b);
    const uint64_t h = Hash(pair);
    PairFiles files;
    auto picture = WritePairPicture(ColourOf(a), ColourOf(b), h);
    if (!picture) {
        error = "cannot encode the picture of " + pair;
        return false;
    }
    // All three files must be filled before SharedText runs, since it reads the seeds from them.
    files.picture = std::move(*picture);
    files.regular_video = Video(pair + " regular");
    files.golden_video = Video(pair + " golden");
    // One inanimate parent is enough to make the creature inanimate.
    const bool inanimate = catalogue.inanimate.count(a) || catalogue.inanimate.count(b);
    const std::string name = CreatureName(a, b);
    // The && chain stops at the first failed write, so `error` keeps that reason and no later file
    // is tried.
    bool ok = WriteFile(folder / (pair + " (mini_2).webp"), files.picture, error) &&
              WriteFile(folder / (pair + " (vid_2).mp4"), files.regular_video, error) &&
              WriteFile(folder / (pair + " (golden) (vid_2).mp4"), files.golden_video, error) &&
              WriteFile(folder / (pair + " (stats_SHARED_3).txt"), SharedText(a, b, files, h), error);
    for (const auto& language : kLanguages) {
        ok = ok && WriteFile(folder / (pair + " (stats_" + language.file_word + ").txt"),
                             TranslatedText(*language.words, name, inanimate, h), error);
    }
    return ok;
}

// The video is built once and used for both files, so the seed text matches the bytes beside it.
bool WriteBase(const fs::path& root, const std::string& animal, std::string& error) {
    const auto video = Video(animal + " base");
    const fs::path folder = root / animal / "base";
    // Item 1 is the seed; the game reads it untrimmed, so nothing stands around it.
    return WriteFile(folder / (animal + " base (vid_2).mp4"), video, error) &&
           WriteFile(folder / (animal + " base (seed_2).txt"), "zl3," + MiddleBytesHex(video), error);
}

}  // namespace

std::string MiddleBytesHex(const std::vector<uint8_t>& bytes) {
    // Fewer than two bytes have no middle pair, and size() / 2 - 1 would wrap around. Otherwise
    // ten bytes give those at indexes 4 and 5, and five bytes those at 1 and 2.
    if (bytes.size() < 2) return "0000";
    char text[5];
    std::snprintf(text, sizeof text, "%02X%02X", bytes[bytes.size() / 2 - 1], bytes[bytes.size() / 2]);
    return text;
}

// Results are added to `catalogue` without clearing it, so callers should pass an empty one and
// discard it after a failure, when it may be partly filled.
bool ReadCatalogue(const fs::path& text_files, Catalogue& catalogue, std::string& error) {
    bool found = false;
    for (std::string line : ReadLines(text_files / "all_animals.txt", found)) {
        if (line.ends_with("*")) line.pop_back();
        const auto open = line.find('(');
        if (open == std::string::npos || open == 0) {
            error = "all_animals.txt: no name before \"(\" in \"" + line + "\"";
            return false;
        }
        // The name is everything before the first bracket, spaces included. The same spelling must
        // appear in the rosters and as the name of the file in Crosses.
        catalogue.animals.push_back(line.substr(0, open));
    }
    if (!found || catalogue.animals.empty()) {
        error = "no animals in " + (text_files / "all_animals.txt").string();
        return false;
    }
    for (const auto& roster : ReadLines(text_files / "all_rosters.txt", found)) {
        bool roster_found = false;
        for (const auto& line : ReadLines(text_files / "Rosters" / roster, roster_found)) {
            if (line.find("(inanimate)") == std::string::npos) continue;
            std::string name = line;
            // What remains after the tag is removed has to equal the catalogue name exactly, as
            // WritePair looks it up without trimming: "lamp(inanimate)" marks "lamp".
            RemoveAll(name, "(inanimate)");
            catalogue.inanimate.insert(name);
        }
        if (!roster_found) {
            error = "missing roster " + roster;
            return false;
        }
    }
    std::map<std::string, std::set<std::string>> crosses;
    for (const auto& animal : catalogue.animals) {
        // An animal without a Crosses file simply lists nothing; the pair check below finds any
        // cross that is then listed nowhere.
        bool crosses_found = false;
        for (const auto& other : ReadLines(text_files / "Crosses" / (animal + ".txt"), crosses_found))
            crosses[animal].insert(other);
    }
    const auto& animals = catalogue.animals;
    for (size_t i = 0; i < animals.size(); ++i) {
        // Starting at i + 1 visits each pair once and never an animal with itself. A name that
        // appears twice in the catalogue still meets its copy here, and fails because both lookups
        // give the same answer.
        for (size_t j = i + 1; j < animals.size(); ++j) {
            const bool under_first = crosses[animals[i]].count(animals[j]) > 0;
            const bool under_second = crosses[animals[j]].count(animals[i]) > 0;
            if (under_first == under_second) {
                error = "the pair " + animals[i] + " and " + animals[j] + " must be listed under exactly one of them";
                return false;
            }
            // The animal whose file lists the other comes first, and that order sets the folder,
            // the file names and the hash. If dog.txt lists cat, the pair is "dog x cat".
            catalogue.pairs.push_back(under_first ? std::pair(animals[i], animals[j]) : std::pair(animals[j], animals[i]));
        }
    }
    return true;
}

bool WriteContentTree(const Catalogue& catalogue, const fs::path& out, std::string& error) {
    // The tree grows under this name, "tree.partial" for "tree", so a failure while writing leaves
    // the existing output alone.
    const fs::path partial = out.string() + ".partial";
    std::error_code code;
    // Clears what an interrupted run may have left, so that stale files do not end up in the new
    // tree.
    fs::remove_all(partial, code);
    for (const auto& [a, b] : catalogue.pairs)
        if (!WritePair(partial, catalogue, a, b, error)) return false;
    for (const auto& animal : catalogue.animals)
        if (!WriteBase(partial, animal, error)) return false;
    // Written last, after all pairs and bases have succeeded.
    if (!WriteFile(partial / "_LISTS" / "version_zorbel.txt", std::to_string(kSampleContentVersion) + "\n", error))
        return false;
    // A directory cannot be renamed onto one that still has contents, so the old tree goes first.
    // For a short time neither exists under `out`. The rename sets `code` anew, so the check after
    // it reports the rename alone.
    fs::remove_all(out, code);
    fs::rename(partial, out, code);
    if (code) {
        error = "cannot move the tree into " + out.string() + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace zorbel::tools
