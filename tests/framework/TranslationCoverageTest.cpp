// Every shipped language table against the texts the game looks up. The keys
// are gathered from what ships: the English literals the sources hand to a
// lookup (directly or through the few helpers and text tables that pass them
// on), the menu labels of the scene, the animal catalogue, the achievement
// lists, the ranks and the windows' texts. Each language must have each key,
// once, keeping the English text's placeholders, and short enough to fit
// where the English fits.
#include "battle/rules/ShinyKind.h"
#include "battle/rules/SubEffect.h"
#include "core/StarCountUp.h"
#include "engine/text/Text.h"
#include "framework/ResourceControl.h"
#include "framework/TranslationControl.h"
#include "framework/TranslationTable.h"
#include "menus/AchievementEntry.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/FighterPick.h"
#include "multiplayer/JoinablePlayer.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <utf8.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace zorbel {
namespace {

namespace fs = std::filesystem;

// The lookups by file suffix ("" is the general table).
constexpr std::array<const char*, 7> kTables = {"", "achieves", "animals", "arena", "rewards", "shiny", "trade"};

// Table -> English text -> where it was found.
using KeySet = std::map<std::string, std::map<std::string, std::string>>;

// The checks read the source tree itself, so it must be present where the test runs, not only
// where it was built.
fs::path SourceDir() { return ZORBEL_SOURCE_DIR; }

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes as
// they are, so line ends are left for the callers to trim.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---------------------------------------------------------------- sources

struct Token {
    // A word is an identifier or a number, a text is a string literal already unescaped and joined
    // with its neighbours, and a mark is one punctuation character.
    enum Kind { word, text, mark } kind;
    std::string value;
};

// Turns \n and \t into their characters; any other escape gives the character after the backslash,
// which covers quotes and the backslash itself. A lone backslash at the end is kept.
std::string Unescaped(std::string_view body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        const char c = body[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

// Just enough of C++ to see calls and their string literals: comments and
// preprocessor lines are dropped, adjacent literals are joined.
std::vector<Token> Tokenize(std::string_view source) {
    std::vector<Token> tokens;
    // The compiler joins adjacent literals, so "PICK " "A DAD" must become one key here too. A
    // comment between them adds no token and so does not part them.
    const auto add_text = [&](std::string text) {
        if (!tokens.empty() && tokens.back().kind == Token::text) {
            tokens.back().value += text;
        } else {
            tokens.push_back({Token::text, std::move(text)});
        }
    };
    size_t i = 0;
    bool line_start = true;
    while (i < source.size()) {
        const char c = source[i];
        // The flag survives leading blanks, so an indented # still counts as a preprocessor line.
        if (c == '\n') line_start = true;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A backslash skips two characters, which carries the scan over the newline of a continued
        // macro line. The final newline is left for the outer loop, which marks the next line
        // start there.
        if (line_start && c == '#') {
            while (i < source.size() && source[i] != '\n') i += source[i] == '\\' ? 2 : 1;
            continue;
        }
        line_start = false;
        if (source.substr(i, 2) == "//") {
            i = std::min(source.find('\n', i), source.size());
        } else if (source.substr(i, 2) == "/*") {
            // A comment without an end swallows the rest of the source. The check for npos is
            // needed because adding 2 to it would wrap round to the front.
            const size_t end = source.find("*/", i + 2);
            i = end == std::string_view::npos ? source.size() : end + 2;
        } else if (source.substr(i, 3) == "R\"(") {
            // Raw text is taken as it stands, without unescaping. This branch has to come before
            // the one for words, which would take the R for an identifier.
            const size_t end = std::min(source.find(")\"", i + 3), source.size());
            add_text(std::string(source.substr(i + 3, end - i - 3)));
            i = end + 2;
        } else if (c == '"' || c == '\'') {
            size_t end = i + 1;
            while (end < source.size() && source[end] != c) end += source[end] == '\\' ? 2 : 1;
            if (c == '"') add_text(Unescaped(source.substr(i + 1, end - i - 1)));
            // A character literal leaves only a quote mark, so that '(' or ',' in the source
            // cannot upset the bracket depth or the argument count.
            if (c == '\'') tokens.push_back({Token::mark, "'"});
            i = end + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            size_t end = i;
            while (end < source.size() && (std::isalnum(static_cast<unsigned char>(source[end])) || source[end] == '_')) ++end;
            tokens.push_back({Token::word, std::string(source.substr(i, end - i))});
            i = end;
        } else {
            // Operators fall apart into single characters, so && becomes two marks. The search for
            // a function's address below depends on knowing this.
            tokens.push_back({Token::mark, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

// Angle brackets do not count as nesting, since single characters cannot tell template arguments
// from a comparison.
bool Opens(const Token& t) { return t.kind == Token::mark && (t.value == "(" || t.value == "{" || t.value == "["); }
bool Closes(const Token& t) { return t.kind == Token::mark && (t.value == ")" || t.value == "}" || t.value == "]"); }

// A function whose argument at `arg` is an English text of `table`: the
// lookups themselves, and the helpers that translate what they are given.
struct Lookup {
    const char* file;  // "" for any file
    // Compared with a whole word token, so the short name T does not match inside longer names.
    const char* function;
    // Counted from zero by the commas directly inside the call's own brackets.
    int arg;
    const char* table;
};
// A function with two English arguments has two rows, as Refuse has. Rows for any file are also
// the ones whose address may stand in a text table, and each public lookup needs one.
constexpr Lookup kLookups[] = {
    {"", "Translated", 0, ""},
    {"", "TranslatedAnimal", 0, "animals"},
    {"", "TranslatedArena", 0, "arena"},
    {"", "TranslatedTrade", 0, "trade"},
    {"", "TranslatedShiny", 0, "shiny"},
    {"", "TranslatedAchieves", 0, "achieves"},
    {"", "TranslatedRewards", 0, "rewards"},
    {"", "ShowPopupOkay", 4, ""},  // the button label
    {"", "ShowOkayButton", 0, ""},
    // File-local helpers over a lookup.
    {"core/InfoPanelText.cpp", "translate", 0, ""},
    {"core/InfoPanelText.cpp", "T", 0, ""},
    {"core/InfoPanelText.cpp", "translate_shiny", 0, "shiny"},
    {"battle/BattleController_Choice.cpp", "Refuse", 0, "arena"},
    {"battle/BattleController_Choice.cpp", "Refuse", 1, "arena"},
    {"multiplayer/PlayWithFriendsControl.cpp", "WithFriendName", 0, "arena"},
    {"menus/MenuController.cpp", "style", 2, ""},
    {"core/InfoPanelText.cpp", "parenthesised", 0, ""},
    {"core/InfoPanelText.cpp", "graded", 0, ""},
    {"menus/MenuController_Settings.cpp", "RedrawSwitch", 1, ""},
};

// Texts a lookup receives from a table or statement: the literals from
// `anchor` to the end of its statement, or only those at `fields` of each
// innermost brace row.
struct TextTable {
    const char* file;
    // Searched for in the raw source, so spacing must match exactly and the first occurrence
    // counts. Where it includes opening braces, the depth count starts with them.
    const char* anchor;
    const char* table;
    // Positions count only the string literals of a row, not its columns: in {7, "A", x, "B"} the
    // text "B" is field 1. An empty list takes every literal.
    std::vector<int> fields;
};
const TextTable kTextTables[] = {
    {"framework/PopupController_SortBy.cpp", "kSortOptions{{", "", {2}},
    {"framework/PopupController_BattleStats.cpp", "kBattleStats = {{", "", {0}},
    {"menus/RewardsControl.cpp", "kTokenSources[] = {", "rewards", {1}},
    {"battle/BattleController_Turns.cpp", "players_fell && opponents_fell ? std::pair", "arena", {}},
    {"core/InfoPanelText.cpp", "{\"+150% health\"", "shiny", {}},
    {"core/InfoPanelText.cpp", "for (const char* key : inanimate", "", {}},
};

// The literals of argument `arg` of the call whose "(" is at `open`; those of
// a call nested in the argument are its own.
void CollectArgument(const std::vector<Token>& tokens, size_t open, int arg, const std::function<void(const std::string&)>& add) {
    // The opening bracket brings the depth to 1, and only commas at that depth move on to the next
    // argument. In F(a, G(b, c), "OKAY") the text is argument 2, as the comma inside G sits at
    // depth 2.
    int depth = 0;
    int at = 0;
    int nested_call_depth = 0;  // depth of the outermost nested call, 0 for none
    for (size_t i = open; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (Opens(t)) {
            ++depth;
            // A bracket right after a word is taken for a call; one after a mark only groups, so
            // both texts of (on ? "A" : "B") still count. Only the outermost nested call is
            // remembered, since everything within it is skipped anyway.
            if (depth > 1 && nested_call_depth == 0 && t.value == "(" && tokens[i - 1].kind == Token::word) nested_call_depth = depth;
        } else if (Closes(t)) {
            // Compared before the depth drops, because the call was recorded at the depth its own
            // bracket had opened.
            if (depth == nested_call_depth) nested_call_depth = 0;
            if (--depth == 0) return;
        } else if (depth == 1 && t.kind == Token::mark && t.value == ",") {
            ++at;
        } else if (t.kind == Token::text && at == arg && nested_call_depth == 0) {
            add(t.value);
        }
    }
}

// Needs tokens that begin at the table's anchor, and stops at the brace or semicolon that brings
// the statement to its end at depth zero.
void CollectTextTable(const std::vector<Token>& tokens, const TextTable& table, const std::function<void(const std::string&)>& add) {
    int depth = 0;
    std::vector<std::string> row;  // the literals of the current innermost row
    bool row_innermost = false;
    for (const Token& t : tokens) {
        if (Opens(t)) {
            ++depth;
            if (t.value == "{") {
                // Each opening brace starts a fresh row, so once a row closes it holds only the
                // texts since the innermost brace. Closing it clears the flag, and the braces
                // around it then add nothing.
                row.clear();
                row_innermost = true;
            }
        } else if (Closes(t)) {
            if (t.value == "}" && row_innermost) {
                for (int field : table.fields) {
                    // A row with fewer texts than the wanted position is passed over, so shorter
                    // rows may stand in the same table.
                    if (field < static_cast<int>(row.size())) add(row[static_cast<size_t>(field)]);
                }
                row_innermost = false;
            }
            if (--depth == 0 && t.value == "}") return;
        } else if (depth == 0 && t.kind == Token::mark && t.value == ";") {
            return;
        } else if (t.kind == Token::text) {
            row.push_back(t.value);
            if (table.fields.empty()) add(t.value);
        }
    }
}

void GatherFromSources(KeySet& keys) {
    // Only these folders are searched, so a new top folder with translated texts has to be added
    // here. A listed folder that is gone makes the iterator throw.
    for (const char* folder : {"app", "battle", "content", "core", "framework", "menus", "multiplayer", "prototype", "services"}) {
        for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            // Forward slashes on every platform, so the path can be compared with the ones written
            // in kLookups and kTextTables.
            const std::string file = fs::relative(entry.path(), SourceDir()).generic_string();
            const std::string source = ReadFile(entry.path());
            const std::vector<Token> tokens = Tokenize(source);
            for (size_t i = 0; i + 1 < tokens.size(); ++i) {
                // A declaration of a lookup matches too, but its parameter list holds no literal,
                // so it adds no key.
                if (tokens[i].kind != Token::word || tokens[i + 1].value != "(") continue;
                for (const Lookup& lookup : kLookups) {
                    if (tokens[i].value != lookup.function || (*lookup.file && file != lookup.file)) continue;
                    // emplace keeps the first place a text was found and ignores later ones; the
                    // place only serves the failure messages. The loop does not stop at a match,
                    // so both rows of Refuse are used.
                    CollectArgument(tokens, i + 1, lookup.arg, [&](const std::string& text) { keys[lookup.table].emplace(text, file); });
                }
            }
            // A text table's row naming a lookup: {..., "LABEL", &Translated, ...}.
            for (size_t i = 2; i < tokens.size(); ++i) {
                // The comma before the & sets an address in a row apart from a logical and, where
                // another & would stand in its place.
                if (tokens[i - 1].value != "&" || tokens[i - 2].kind != Token::mark || tokens[i - 2].value != ",") continue;
                for (const Lookup& lookup : kLookups) {
                    if (tokens[i].value != lookup.function || *lookup.file) continue;
                    // Walks back to the row's opening brace and takes the nearest literal, so {3,
                    // "TITLE", "OKAY", &Translated} gives "OKAY".
                    for (size_t back = i - 1; back > 0 && tokens[back].value != "{"; --back) {
                        if (tokens[back].kind == Token::text) {
                            keys[lookup.table].emplace(tokens[back].value, file);
                            break;
                        }
                    }
                }
            }
            for (const TextTable& table : kTextTables) {
                if (file != table.file) continue;
                const size_t at = source.find(table.anchor);
                // A fatal assertion leaves only this function. SetUp goes on with its next step,
                // but the recorded failure keeps the test body from running.
                ASSERT_NE(at, std::string::npos) << file << " no longer has " << table.anchor;
                // The rest of the source is split again from the anchor on, because tokens do not
                // remember where they stood.
                CollectTextTable(Tokenize(std::string_view(source).substr(at)), table,
                                 [&](const std::string& text) { keys[table.table].emplace(text, file); });
            }
        }
    }
}

// ---------------------------------------------------------------- assets

fs::path TextFiles() { return SourceDir() / "assets" / "TextFiles"; }

void GatherFromAssets(KeySet& keys) {
    std::istringstream animals(ReadFile(TextFiles() / "all_animals.txt"));
    for (std::string line; std::getline(animals, line);) {
        // The name ends at the first bracket, so "fox (red)" gives "fox". Without a bracket find
        // returns npos and substr takes the whole line.
        const std::string name(engine::Trim(line.substr(0, line.find('('))));
        if (!name.empty()) keys["animals"].emplace(name, "all_animals.txt");
    }
    for (const auto& entry : fs::directory_iterator(TextFiles() / "Achieves")) {
        std::istringstream lines(ReadFile(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            // The prefix is 12 characters long with its colon, and the trim then removes the blank
            // after it and any carriage return.
            if (line.starts_with("description:")) {
                keys["achieves"].emplace(std::string(engine::Trim(line.substr(12))), entry.path().filename().string());
            }
        }
    }
}

// Window texts that are no English for a reader: placeholders the code
// replaces, the language names (each in its own language), developer buttons.
bool TranslatableWindowText(const std::string& window, const std::string& text) {
    static const std::set<std::string> kPlaceholders = {"Lvl 1", "BLACK HOLE", "DRAGON", "PLASMA", "UNICORN"};
    if (window == "Debug Buttons" || window == "Popup - Language Buttons") return false;
    // Table files hold one text per line, so a text with a line break could never be a key.
    if (kPlaceholders.contains(text) || text.find('\n') != std::string::npos) return false;
    // A text without a single letter, such as a number, needs no translation. The cast is there
    // because isalpha is undefined for negative characters.
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

void CollectWindowTexts(const nlohmann::json& node, const std::string& window, std::set<std::string>& out) {
    if (node.is_object()) {
        if (node.value("type", "") == "Text" && node.contains("text") && node["text"].is_string()) {
            const std::string text = node["text"];
            if (TranslatableWindowText(window, text)) out.insert(text);
        }
        // Descends even when the node itself was a text, so texts nested below one are found as
        // well. The window's name is passed down unchanged for the filter.
        for (const auto& [name, child] : node.items()) CollectWindowTexts(child, window, out);
    } else if (node.is_array()) {
        for (const auto& child : node) CollectWindowTexts(child, window, out);
    }
}

// The windows' texts the code does not translate itself belong to the
// general table.
void GatherFromWindows(KeySet& keys) {
    // A snapshot across all tables: a window text that already belongs to the arena table, say,
    // must not be demanded from the general one as well.
    std::set<std::string> looked_up;
    for (const auto& [table, texts] : keys) {
        for (const auto& [text, where] : texts) looked_up.insert(text);
    }
    for (const auto& entry : fs::directory_iterator(SourceDir() / "assets" / "WindowTemplates")) {
        std::set<std::string> texts;
        // The file's name without its extension serves as the window's name, which the filter
        // compares with the windows it leaves out.
        CollectWindowTexts(nlohmann::json::parse(ReadFile(entry.path())), entry.path().stem().string(), texts);
        for (const auto& text : texts) {
            if (!looked_up.contains(text)) keys[""].emplace(text, entry.path().filename().string());
        }
    }
}

// What the started game holds: the scene's menu labels and the arena ranks;
// and the names the game's own functions give.
void GatherFromGame(KeySet& keys) {
    for (const auto& [label, english] : TranslationControl::Instance->menu_elements_to_translate_original_texts) {
        keys[""].emplace(english, "menu_elements_to_translate");
    }
    for (const auto& rank : ArenaControl::Instance->ranks) keys["arena"].emplace(rank.name, "ranks");
    // Walks the star counts instead of a list of names. Neighbouring counts may share a name,
    // which the map folds into one key.
    for (int32_t stars = 3; stars <= 22; ++stars) {
        const auto name = RarityOf(stars);
        keys[name->shiny_table ? "shiny" : ""].emplace(std::string(name->english), "RarityOf");
    }
    for (const AchievementTier& tier : kAchievementTiers) {
        keys["achieves"].emplace(std::string(tier.title), "kAchievementTiers");
        if (!tier.reward) continue;
        // The offer is looked up with the achievements, but the three texts after it belong to the
        // rewards table.
        keys["achieves"].emplace(std::string(tier.reward->offer), "kAchievementTiers");
        for (std::string_view text : {tier.reward->header, tier.reward->unlocked_all, tier.reward->received}) {
            keys["rewards"].emplace(std::string(text), "kAchievementTiers");
        }
    }
    for (const SubEffectKind& kind : kSubEffectKinds) {
        // An effect without a label has no text to translate, and an empty key could never be met
        // by a table.
        if (kind.label.empty()) continue;
        keys[kind.table == tag_table::arena ? "arena" : ""].emplace(std::string(kind.label), "kSubEffectKinds");
    }
    for (const ShinyKind& kind : ShinyKinds()) {
        for (std::string_view text : {kind.shown_word, kind.plural_name, kind.name}) {
            keys["shiny"].emplace(std::string(text), "kShinyKinds");
        }
    }
    using Type = JoinablePlayer::GameType;
    // The types are listed by hand, so a new one has to be added here for its label to be checked.
    for (Type type : {Type::ARENA, Type::ARENA_NEW, Type::TRADE, Type::TRADE_NEW, Type::RECOMMENDATION}) {
        keys[""].emplace(std::string(GameTypeLabel(type)), "GameTypeLabel");
    }
    for (int32_t filled = 0; filled <= 3; ++filled) keys["arena"].emplace(FighterPickHeader(filled), "FighterPickHeader");
}

// ---------------------------------------------------------------- tables

// A table file as the game reads it: the parser's complaints (duplicates),
// and the entries in file order.
struct LoadedTable {
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, std::string>> entries;
};

// Needs the started game for its resource control. Problems are collected instead of thrown, so
// the caller can report all of them for a file.
LoadedTable Load(std::string_view file_base, std::string_view suffix) {
    LoadedTable loaded;
    bool exists = false;
    const auto lines = ResourceControl::Instance->GetTextFileLines(TranslationFileName(file_base, suffix), exists);
    if (!exists) loaded.errors.push_back("missing file");
    // The parser is run for its complaints alone. The entries are rebuilt below from the lines,
    // which keeps duplicates and order.
    TranslationTable::Parse(lines, [&](std::string error) { loaded.errors.push_back(std::move(error)); });
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        if (!engine::IsEmptyOrWhiteSpace(line)) texts.emplace_back(engine::Trim(line));
    }
    if (texts.size() % 2 != 0) loaded.errors.push_back("a last English text without translation: " + texts.back());
    // Lines pair up as English, then translation: "YES", "OUI", "NO", "NON" gives two entries. One
    // line missing in the middle shifts every later pair, which then shows up as unknown English
    // texts. The bound leaves out an unpaired last line.
    for (size_t i = 0; i + 1 < texts.size(); i += 2) loaded.entries.emplace_back(texts[i], texts[i + 1]);
    return loaded;
}

// What a translation must keep of its English text: rich-text and sprite
// tags, the names and numbers the code replaces, and the marks it reads.
std::multiset<std::string> Placeholders(const std::string& text) {
    // Static because building a regex is slow and this runs for both sides of every entry.
    static const std::regex kPlaceholder(
        R"(<[^>]*>|\b[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+\b|\b(?:TOTAL|XYZ|ODDS|TYPE|MAX|NUM)\b|[0-9]+|[~|%])");
    // A multiset, since a mark used twice must stay twice while its place may change. "Deal 20% to
    // NUM" gives 20, % and NUM. Tags are tried first, so the 50 in <size=50> is not counted as a
    // number of its own.
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// Characters as a reader counts them: combining marks (Devanagari vowel
// signs, accents) do not widen a text.
size_t ShownLength(const std::string& text) {
    size_t length = 0;
    for (auto it = text.begin(); it != text.end();) {
        // Throws on malformed UTF-8, so a text must be known to be valid before it is measured.
        const uint32_t c = utf8::next(it, text.end());
        // The ranges are combining accents and Devanagari signs. The word "हिन्दी" has six code
        // points, three of them signs, and so counts as three.
        const bool combining = (c >= 0x300 && c <= 0x36F) || (c >= 0x900 && c <= 0x903) || (c >= 0x93A && c <= 0x94F) ||
                               (c >= 0x951 && c <= 0x957) || c == 0x962 || c == 0x963;
        if (!combining) ++length;
    }
    return length;
}

// A text of up to this many characters sits on a button or a one-line
// label; longer ones are popup bodies that wrap.
constexpr size_t kLabelLength = 20;

// Labels whose translations cannot stay within half again the English
// length: the languages (by stored "lang", space-separated, "*" for all),
// the English text, and why.
struct LongerLabel {
    const char* languages;
    // Compared exactly, capitals included, which is why "Dodge" and "DODGE" have a row each.
    const char* english;
    const char* why;
};
const LongerLabel kLongerLabels[] = {
    {"*", "SFX", "no language has a three-letter word for sound effects"},
    {"portuguese spanish indonesian", "STAR", "the word for a star has seven letters or more"},
    {"portuguese spanish", "STARS", "the word for stars has eight letters or more"},
    {"spanish", "1 STAR", "the word for a star has eight letters"},
    {"spanish", "2 STARS", "the word for stars has nine letters"},
    {"spanish", "3 STARS", "the word for stars has nine letters"},
    {"spanish", "4 STARS", "the word for stars has nine letters"},
    {"spanish", "5 STARS", "the word for stars has nine letters"},
    {"spanish", "SAVED", "no shorter word for the saved creatures"},
    {"spanish french", "UPDATE", "the verb or noun for updating is a long word or phrase"},
    {"spanish french", "NEW!", "the word for new is longer, and the language's exclamation marks add characters"},
    {"french", "LEVEL UP!", "the language has no short phrase for gaining a level"},
    {"portuguese spanish french italian", "MAIN MENU", "the usual name of the main menu is a letter or two longer"},
    {"portuguese spanish", "UNLOCK TOKEN", "the token's name needs a phrase for unlocking"},
    {"portuguese spanish", "UNLOCK TOKENS", "the token's name needs a phrase for unlocking"},
    {"portuguese spanish italian indonesian vietnamese", "Desync", "no short word for falling out of step"},
    {"indonesian vietnamese", "NO", "the word for no has five letters"},
    {"indonesian italian", "BACK", "the word for back has seven letters or more"},
    {"italian", "< BACK", "the word for back has eight letters"},
    {"indonesian italian", "MISS", "the word for a miss has seven letters"},
    {"indonesian italian", "Trap", "the word for a trap has seven letters or more"},
    {"italian", "Dodge", "the word for a dodge has eight letters"},
    {"italian", "DODGE", "the word for a dodge has eight letters"},
    {"italian", "Speed", "the word for speed has eight letters"},
    {"italian vietnamese", "Luck", "the word for luck has seven letters"},
    {"vietnamese", "ARENA", "the word for an arena is two syllables of five letters"},
    {"vietnamese", "ARENA STATS", "the word for an arena is two syllables of five letters"},
    {"vietnamese", "TRADE", "the word for trading is two syllables"},
    {"vietnamese", "Damage", "the word for damage is two syllables"},
    {"vietnamese", "Heal", "the word for healing is two syllables"},
};

// One English text may stand in several rows with different languages, so a row that lacks the
// language does not end the search. Names are split at blanks and compared whole.
bool MayBeLonger(std::string_view language, const std::string& english) {
    return std::any_of(std::begin(kLongerLabels), std::end(kLongerLabels), [&](const LongerLabel& longer) {
        if (english != longer.english) return false;
        std::istringstream names(longer.languages);
        for (std::string name; names >> name;) {
            if (name == "*" || name == language) return true;
        }
        return false;
    });
}

// Animal names share the grid's buttons, which fit the longest of them.
size_t LongestAnimalName(const KeySet& keys) {
    size_t longest = 0;
    // Measures the English names. at() throws if no animals were gathered, so the gathering must
    // have run before.
    for (const auto& [name, where] : keys.at("animals")) longest = std::max(longest, ShownLength(name));
    return longest;
}

// A multiset is walked in sorted order, so two texts with the same marks give the same string
// whatever their order, and a failure shows both sides readably.
std::string Joined(const std::multiset<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : " ") + part;
    return out;
}

// A lookup the gathering does not know would leave its texts unchecked.
TEST(TranslationLookups, EveryOneIsGathered) {
    // Matches only at the start of a line and only with this return type, and captures the
    // function's name.
    static const std::regex kDeclaration(R"(^std::string (Translated\w*)\()");
    std::istringstream header(ReadFile(SourceDir() / "framework" / "TranslationControl.h"));
    // Counted because a loop that recognises no declaration would otherwise pass without having
    // checked anything.
    int declared = 0;
    for (std::string line; std::getline(header, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, kDeclaration)) continue;
        ++declared;
        EXPECT_TRUE(std::any_of(std::begin(kLookups), std::end(kLookups),
                                [&](const Lookup& lookup) { return !*lookup.file && lookup.function == match[1].str(); }))
            << match[1] << " is missing from kLookups";
    }
    EXPECT_NE(declared, 0) << "the lookups are no longer declared as this test reads them";
}

// Holds the started game and the gathered keys. Both are built anew for each test, so a test may
// add empty tables to `keys` by indexing without touching another.
class TranslationCoverage : public ::testing::Test {
protected:
    testing::GameWorld game;
    KeySet keys;

    void SetUp() override {
        ASSERT_TRUE(game.StartUp());
        GatherFromSources(keys);
        GatherFromAssets(keys);
        GatherFromGame(keys);
        // Has to come last, as it only adds window texts that none of the gatherers before it has
        // found.
        GatherFromWindows(keys);
    }
};

TEST_F(TranslationCoverage, TheGatheredTextsIncludeEveryKindOfSource) {
    // One sample for each way a text can be gathered, so a gatherer that stopped finding its texts
    // is told apart from a faulty language table.
    const std::pair<const char*, const char*> samples[] = {
        {"", "PICK A DAD"},              // a lookup's literal
        {"", "DISABLED"},                // a ternary's branch
        {"", "GO BACK"},                 // through a helper
        {"", "HIGHEST STARS"},           // a text table
        {"", "MAIN MENU"},               // the scene's menu labels
        {"", "HOME"},                    // a window text
        {"", "SUPREME"},                 // the rarity names
        {"animals", "black hole"},       // the catalogue
        {"achieves", "Create 10 creatures"},
        {"achieves", "Easy~Achievements"},
        {"arena", "TIE GAME!"},
        {"shiny", "GOLDEN"},
        {"shiny", "GOLDEN/DIAMOND/IRIDESCENT"},
        {"rewards", "Play 8 days in a row"},
        {"trade", "Their Offer:"},
    };
    // Indexing creates an empty table if none was gathered, so a missing table fails the check
    // instead of throwing.
    for (const auto& [table, english] : samples) EXPECT_TRUE(keys[table].contains(english)) << table << ": " << english;
    for (const auto& [table, texts] : keys) {
        for (const auto& [english, where] : texts) {
            EXPECT_EQ(engine::Trim(english), english)
                << "\"" << english << "\" (from " << where << ") can never match a table's trimmed line";
        }
    }
}

TEST_F(TranslationCoverage, EveryLanguageHasEveryTextOnceAndNoOther) {
    for (const Language& language : TranslatedLanguages()) {
        for (const char* suffix : kTables) {
            const std::string file = TranslationFileName(language.file_base, suffix);
            const LoadedTable loaded = Load(language.file_base, suffix);
            // Failures here do not stop the test, so one run lists everything wrong in all
            // languages.
            for (const auto& error : loaded.errors) ADD_FAILURE() << file << ": " << error;
            std::set<std::string> translated;
            for (const auto& [english, translation] : loaded.entries) {
                // Kept for the reverse check below: this loop finds entries the game does not use,
                // the next one finds game texts the file lacks. A repeated entry vanishes in the
                // set and is reported by the parser instead.
                translated.insert(english);
                EXPECT_TRUE(keys[suffix].contains(english))
                    << file << " translates \"" << english << "\", which the game never looks up there";
                EXPECT_TRUE(utf8::is_valid(translation.begin(), translation.end())) << file << ": " << english;
            }
            for (const auto& [english, where] : keys[suffix]) {
                EXPECT_TRUE(translated.contains(english)) << file << " lacks \"" << english << "\" (from " << where << ")";
            }
        }
    }
}

TEST_F(TranslationCoverage, TranslationsKeepThePlaceholdersAndFit) {
    // The animal buttons share one width, so each translated name is held to the longest English
    // name and not to its own.
    const size_t animal_button = LongestAnimalName(keys);
    for (const Language& language : TranslatedLanguages()) {
        for (const char* suffix : kTables) {
            const std::string file = TranslationFileName(language.file_base, suffix);
            for (const auto& [english, translated] : Load(language.file_base, suffix).entries) {
                // Already reported by the test above; measuring such a text would throw.
                if (!utf8::is_valid(translated.begin(), translated.end())) continue;
                EXPECT_EQ(Joined(Placeholders(translated)), Joined(Placeholders(english)))
                    << file << ": \"" << english << "\" -> \"" << translated << "\"";
                // The string_view makes this compare the characters; two const char pointers would
                // compare addresses.
                const bool animal = std::string_view(suffix) == "animals";
                // Long texts wrap and the listed labels are excused, so both skip the length check
                // entirely. Animal names are never skipped here, whatever their length.
                if (!animal && (english.size() > kLabelLength || MayBeLonger(language.lang, english))) continue;
                const size_t room = animal ? animal_button : ShownLength(english);
                // At most one and a half times the room, written without fractions: three letters
                // allow four (8 <= 9) but not five (10 > 9), and four allow six.
                EXPECT_LE(ShownLength(translated) * 2, room * 3)
                    << file << ": \"" << translated << "\" is much longer than \"" << english << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace zorbel
