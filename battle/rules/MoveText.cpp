/*
 * Parses a move in two stages: ParseMoveText cuts the text into lines and builds the key=value
 * map, and the list parsers later read single values out of it. Malformed lines stop the first
 * stage with an error, whereas the list parsers never fail: an unrecognised word leaves an unknown
 * style, target or tag type. MoveText::Tags parses an effect's tag list on first request and keeps
 * it, so keys must all be added before tags are read.
 */
#include "battle/rules/MoveText.h"

#include <algorithm>
#include <array>
#include <utility>

#include "battle/rules/RulesLog.h"
#include "battle/rules/RulesText.h"
#include "engine/text/Text.h"
#include "engine/text/Utf8.h"

namespace zorbel {
namespace {

using Style = ApplicatorItem::Style;
using Target = ApplicatorItem::Target;

constexpr std::array<std::pair<std::string_view, Style>, 4> kStyles = {{
    {"APL_NOW", Style::apply_now},
    {"APL_RPT", Style::apply_repeat},
    {"APL_DLY", Style::apply_delay},
    {"APL_TRP", Style::apply_trap},
}};

// Each word includes its leading comma, so removing it from an item takes the separator along.
constexpr std::array<std::pair<std::string_view, Target>, 6> kTargets = {{
    {",SLF", Target::self},
    {",ENM", Target::enemy},
    {",ALI", Target::ally},
    {",ENA", Target::all_enemies},
    {",ALA", Target::all_allies},
    {",EVR", Target::everyone},
}};

// ",short)" is tested before ",short-med)" but is no part of it, so order only
// matters for items that (wrongly) carry two words.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kCountdowns = {{
    {",short)", "short"},
    {",short-med)", "short-med"},
    {",med)", "med"},
    {",med-long)", "med-long"},
    {",long)", "long"},
}};

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Words are searched for in the untouched item and removed from a working copy; what remains is
// the effect name. "APL_DLY(Bite,ENM,short)" becomes "Bite,ENM,short)", then "Bite,short)", then
// "Bite". The first table entry that matches wins.
ApplicatorItem ParseItem(std::string_view item) {
    ApplicatorItem parsed;
    std::string working(item);
    for (const auto& [word, style] : kStyles) {
        if (Contains(item, word)) {
            parsed.style = style;
            rules_text::RemoveAll(working, std::string(word) + "(");
            break;
        }
    }
    for (const auto& [word, target] : kTargets) {
        if (Contains(item, word)) {
            parsed.target = target;
            rules_text::RemoveAll(working, word);
            break;
        }
    }
    // A countdown word ends in the item's closing bracket, so removing it also takes the bracket
    // off. The other styles have no such word and need the erase in the else branch.
    if (parsed.style == Style::apply_delay) {
        for (const auto& [word, countdown] : kCountdowns) {
            if (Contains(item, word)) {
                parsed.countdown_word = countdown;
                rules_text::RemoveAll(working, word);
                break;
            }
        }
    } else {
        std::erase(working, ')');
    }
    parsed.effect_name = std::move(working);
    return parsed;
}

// Splits at every "." that follows a word character (a letter, digit, mark or
// "_" of any script, as regular expressions count them) or ")", taking one
// space after it along. Walks forwards: stepping back through broken UTF-8
// is ambiguous.
std::vector<std::string_view> SplitTags(std::string_view value) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    char32_t previous = engine::kInvalidUtf8;  // nothing before the first character
    for (size_t i = 0; i < value.size();) {
        const engine::Utf8Char c = engine::DecodeUtf8(value, i);
        // Once a cut is made, previous holds the full stop or the space, so a second full stop
        // right behind isn't a cut: "a..b" gives "a" and ".b". A full stop at the very start isn't
        // one either.
        if (c.code_point == U'.' && (previous == U')' || engine::IsWordCharacter(previous))) {
            pieces.push_back(value.substr(start, i - start));
            ++i;
            previous = U'.';
            if (i < value.size() && value[i] == ' ') {
                ++i;
                previous = U' ';
            }
            start = i;
            continue;
        }
        previous = c.code_point;
        i += c.length;
    }
    pieces.push_back(value.substr(start));
    return pieces;
}

SubEffect ParseTag(std::string_view piece, std::vector<std::string>* diagnostics) {
    std::string_view name = piece;
    std::string_view argument;
    const size_t open = piece.find('(');
    const bool has_argument = open != std::string_view::npos;
    if (has_argument) {
        // The whole piece must be name "(" argument ")": the argument runs to
        // the last character, which must be the closing bracket.
        if (piece.back() == ')' && piece.size() > open + 1) {
            name = piece.substr(0, open);
            // The 2 stands for both brackets. In "EFF_DEC_HP(Low)" the bracket is at 10 and the
            // size is 15, so the argument starts at 11 and has 3 characters.
            argument = piece.substr(open + 1, piece.size() - open - 2);
        } else {
            // Dropping the name keeps a tag with an unclosed or trailing bracket text from passing
            // as the valid tag it starts with.
            name = {};
        }
    }
    const SubEffect::type_ type = SubEffect::StringToSubEffectType(name);
    if (type == SubEffect::type_::unknown && diagnostics) {
        diagnostics->push_back("ERROR - Unknown sub_effect type '" + std::string(name) + "'");
    }
    // Written brackets count even when nothing is between them: "X()" carries an empty argument,
    // "X" carries none.
    return has_argument ? SubEffect(type, argument) : SubEffect(type);
}

bool IsDebuffWithoutDamage(const std::vector<SubEffect>& tags) {
    bool debuff = false;
    for (const SubEffect& tag : tags) {
        // A damage tag settles the answer wherever it stands, so the loop can't stop at the first
        // debuff.
        if (tag.type == SubEffect::type_::EFF_DEC_HP) return false;
        debuff = debuff || KindOf(tag.type).debuff;
    }
    return debuff;
}

std::vector<SubEffect> ParseTags(std::string_view value, std::vector<std::string>* diagnostics) {
    std::vector<SubEffect> tags;
    for (std::string_view piece : SplitTagList(value)) {
        // A list that ends in "." leaves an empty last piece, which would otherwise be reported as
        // an unknown tag.
        if (engine::IsEmptyOrWhiteSpace(piece)) continue;
        tags.push_back(ParseTag(piece, diagnostics));
    }
    // This runs after all written tags are known, and the automatic tag is always last in the
    // list.
    if (IsDebuffWithoutDamage(tags)) tags.emplace_back(SubEffect::type_::EFF_AUTO_DEC_HP);
    return tags;
}

}  // namespace

bool MoveText::Add(std::string key, std::string value) {
    // With a repeated key the first value stays and the new one is discarded.
    return values_.try_emplace(std::move(key), std::move(value)).second;
}

const std::string* MoveText::Find(std::string_view key) const {
    // The map's hash accepts a string_view, so a lookup builds no string. The pointer stays good
    // while the move exists, since entries are never removed or changed.
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::vector<std::string> SplitEntry(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', start)) {
        // Comparing with start keeps the look back inside the current line and, for a newline at
        // position 0, inside the text. A "\r" without a "\n" behind it stays in the line.
        const size_t end = (at > start && text[at - 1] == '\r') ? at - 1 : at;
        lines.emplace_back(text.substr(start, end - start));
        start = at + 1;
    }
    // The rest is added even when empty, so "a\n" gives "a" and "", and an empty text gives one
    // empty line.
    lines.emplace_back(text.substr(start));
    return lines;
}

engine::Result<MoveText> ParseMoveLines(const std::vector<std::string>& lines) {
    MoveText move;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (engine::IsEmptyOrWhiteSpace(line)) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            // Blank lines are counted too, so the number matches the text as written, starting at
            // 1.
            return engine::Error{"line " + std::to_string(i + 1) + " has no '='"};
        }
        // Later equals signs belong to the value: "A=b=c" is key "A" with value "b=c".
        if (!move.Add(line.substr(0, equals), line.substr(equals + 1))) {
            return engine::Error{"line " + std::to_string(i + 1) + " repeats the key '" + line.substr(0, equals) + "'"};
        }
    }
    return move;
}

engine::Result<MoveData> ParseMoveText(std::string_view text) {
    ZORBEL_TRY_ASSIGN(auto move, ParseMoveLines(SplitEntry(text)));
    return MoveData(std::make_shared<const MoveText>(std::move(move)));
}

std::vector<ApplicatorItem> ParseApplicatorList(std::string_view initial_apply) {
    std::vector<ApplicatorItem> items;
    size_t start = 0;
    // Start may equal the size after a final ".", which gives one blank piece that is skipped; the
    // next start lies past the size and ends the loop.
    while (start <= initial_apply.size()) {
        // Every full stop separates items here, whatever precedes it, so an effect name in this
        // list can't contain one.
        size_t end = initial_apply.find('.', start);
        if (end == std::string_view::npos) end = initial_apply.size();
        const std::string_view piece = initial_apply.substr(start, end - start);
        if (!engine::IsEmptyOrWhiteSpace(piece)) items.push_back(ParseItem(engine::TrimStart(piece)));
        start = end + 1;
    }
    return items;
}

std::vector<std::string_view> SplitAtFullStops(std::string_view value, bool (*after)(char)) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '.' || i == 0 || !after(value[i - 1])) continue;
        pieces.push_back(value.substr(start, i - start));
        start = (i + 1 < value.size() && value[i + 1] == ' ') ? i + 2 : i + 1;
        // The loop's increment then lands on start: in "a. b" the cut is at 1, start becomes 3 and
        // i becomes 2. The character skipped is still what `after` sees if the next piece begins
        // with a full stop. It gets single bytes, not whole UTF-8 characters.
        i = start - 1;
    }
    pieces.push_back(value.substr(start));
    return pieces;
}

std::vector<std::string_view> SplitTagList(std::string_view value) {
    return SplitTags(value);
}

std::vector<SubEffect> ParseTagList(std::string_view value, bool log_unknown) {
    if (!log_unknown) return ParseTags(value, nullptr);
    std::vector<std::string> diagnostics;
    auto tags = ParseTags(value, &diagnostics);
    for (const std::string& line : diagnostics) RulesLog(line);
    return tags;
}

std::vector<SubEffect> ParseTagList(std::string_view value, std::vector<std::string>& diagnostics) {
    return ParseTags(value, &diagnostics);
}

const MoveText::TagList& MoveText::Tags(std::string_view effect_name) const {
    // Lists are kept under the name asked for but read under the bare one, so "Bite" and
    // "BiteTimeup" hold separate copies of the same tags.
    if (auto found = tag_lists_.find(effect_name); found != tag_lists_.end()) return found->second;
    TagList list;
    const std::string key = BareEffectName(effect_name) + "|Effect";
    if (const std::string* value = Find(key)) {
        list.tags = ParseTagList(*value, list.diagnostics);
    } else {
        // A missing entry is kept as well, as an empty list with its diagnostic, so it isn't
        // searched for again.
        list.diagnostics.push_back("ERROR - no entry for '" + key + "'");
    }
    // References into an unordered_map survive later insertions, so a caller may hold one list
    // while asking for another.
    return tag_lists_.emplace(std::string(effect_name), std::move(list)).first->second;
}

std::string BareEffectName(std::string_view effect_name) {
    std::string name(effect_name);
    if (name.find("Timeup") == std::string::npos && name.find("Activated") == std::string::npos) return name;
    // The order matters for nested words: "BiteActivTimeupated" ends as "Bite", but
    // "BiteTimeActivatedup" ends as "BiteTimeup".
    rules_text::RemoveAll(name, "Timeup");
    rules_text::RemoveAll(name, "Activated");
    return name;
}

}  // namespace zorbel
