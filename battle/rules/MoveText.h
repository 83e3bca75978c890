#pragma once
// The move text: one creature move as key=value lines ("Name", "Initial_Apply",
// "Bite|Effect", ...), and the two small grammars inside its values, the
// applicator list and the tag list. The parsers are hand-written: the tag-list
// split needs a look-behind, and the input comes from outside (the content host
// or a friend's device), so nothing here may recurse on its length.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/rules/SubEffect.h"
#include "engine/core/Result.h"

namespace zorbel {

// A parsed move: keys and values exactly as written (nothing is trimmed).
// Its values never change once parsed, so each effect's tag list is parsed
// once and kept with the diagnostics it gave; a strike reads several tag
// lists, and the rules are meant to resolve a million strikes a second. A move
// belongs to one device: it is not shared between threads.
class MoveText {
public:
    struct TagList {
        std::vector<SubEffect> tags;
        std::vector<std::string> diagnostics;  // logged again on every read
    };

    // Adds a key; false when the move already has it.
    bool Add(std::string key, std::string value);

    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t size() const { return values_.size(); }

    // The tag list of E + "|Effect" under the bare name of `effect_name`.
    const TagList& Tags(std::string_view effect_name) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> values_;
    mutable std::unordered_map<std::string, TagList, Hash, std::equal_to<>> tag_lists_;
};

// A move map is shared by every applicator and lasting effect made from it.
using MoveData = std::shared_ptr<const MoveText>;

// The lines of a stats value, split at every "\r\n" and every "\n"; empty lines kept.
std::vector<std::string> SplitEntry(std::string_view text);

// Builds the move map. Blank lines are skipped; every other line is cut at its
// first "=". A non-blank line without "=" or a repeated key is malformed.
engine::Result<MoveText> ParseMoveLines(const std::vector<std::string>& lines);

// SplitEntry and ParseMoveLines together, as the battle reads a "MoveN" value.
engine::Result<MoveData> ParseMoveText(std::string_view text);

// One item of the applicator list, before the battle makes an Applicator of it.
struct ApplicatorItem {
    enum class Style { unknown, apply_now, apply_repeat, apply_delay, apply_trap };
    enum class Target { unknown, self, enemy, ally, all_enemies, all_allies, everyone };
    Style style = Style::unknown;
    Target target = Target::unknown;
    std::string effect_name;
    std::string countdown_word;  // only for apply_delay; empty when none was written
};

// The items of an "Initial_Apply" value in written order.
std::vector<ApplicatorItem> ParseApplicatorList(std::string_view initial_apply);

// The pieces of `value` cut at every "." whose previous character passes
// `after`, one space after it taken along (the look-behind splits of the move
// texts, "(?<=...)\. ?"); blank pieces are kept.
std::vector<std::string_view> SplitAtFullStops(std::string_view value, bool (*after)(char));
// A tag list's pieces: cut after a word character of any script or ")".
std::vector<std::string_view> SplitTagList(std::string_view value);

// The tags of an "E|Effect" value, with "EFF_AUTO_DEC_HP" appended to debuffs
// that deal no damage. Unknown tag names are logged when `log_unknown` is set.
std::vector<SubEffect> ParseTagList(std::string_view value, bool log_unknown = true);
// The same, collecting the diagnostics instead of logging them.
std::vector<SubEffect> ParseTagList(std::string_view value, std::vector<std::string>& diagnostics);

// The effect name under which the tag list and the particle keys are found:
// without every "Timeup", then without every "Activated".
std::string BareEffectName(std::string_view effect_name);

}  // namespace zorbel
