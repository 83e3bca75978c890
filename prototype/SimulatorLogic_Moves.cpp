// How the crowd prototype reads a creature: its skills, and its four move
// texts with the clips each applicator plays. Move texts come from outside
// (the content host, a friend's device), so a malformed line is skipped with
// a log line, and a clip name is used only when the battle's catalogue lists
// it: no text can reach a clip the game does not ship.
#include "prototype/SimulatorLogic.h"

#include "battle/BattleSharedView.h"
#include "battle/rules/MoveText.h"
#include "engine/core/Log.h"
#include "engine/text/Text.h"
#include "framework/ResourceControl.h"

#include <array>

namespace zorbel {
namespace {

using target = FighterApplicator::apply_target;

// Just these two spellings mean that nothing is chosen; "NONE" would be taken as a real value.
bool IsNone(std::string_view value) { return value == "None" || value == "none"; }
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Only logs: the caller must itself continue or return to leave the line or the applicator out.
void SkipLine(std::string_view move_line, const std::string& why) {
    engine::Debug::LogWarning("move text line \"" + std::string(move_line) + "\": " + why + ", skipped");
}

// At every carriage return and line feed; empty lines dropped.
std::vector<std::string_view> MoveLines(std::string_view text) {
    // The lines are views into text, so text must outlive them.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        // Without a further line end the search gives npos, which min turns into the text's size.
        // In "a\r\nb" the first pass takes "a" (0 to 1), the second finds an empty stretch at 2
        // and drops it, and the third takes "b" at 3.
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}


// Turns a list of pieces shaped like X(a,b,c) into applicators: X is the style, a the effect's
// name, b the target and c the length or intensity. The order matters, because SetProperty finds
// an applicator by its position in initial_apply. A malformed piece is logged and takes no
// position, while the rest of the line is still read.
void AppendApplicators(FighterMove& move, std::string_view line, std::string_view value) {
    for (std::string_view piece : SplitAtFullStops(value, [](char c) { return c == ')'; })) {
        if (engine::IsEmptyOrWhiteSpace(piece)) continue;
        const size_t open = piece.find('(');
        if (open == std::string_view::npos) {
            SkipLine(line, "the applicator \"" + std::string(piece) + "\" has no \"(\"");
            continue;
        }
        std::string_view inside = piece.substr(open + 1);
        while (!inside.empty() && inside.back() == ')') inside.remove_suffix(1);
        const auto parts = engine::SplitAt(inside, ',');
        if (parts.size() < 2) {
            SkipLine(line, "the applicator \"" + std::string(piece) + "\" names no target");
            continue;
        }
        FighterApplicator applicator;
        applicator.applicator_style_ = FighterApplicator::GetApplicatorStyle(piece.substr(0, open));
        applicator.effect_apply = std::string(parts[0]);
        applicator.apply_target_ = FighterApplicator::GetApplyTarget(parts[1]);
        // The third part is optional; with any count other than three, length_or_intensity keeps
        // its default.
        if (parts.size() == 3) applicator.length_or_intensity = FighterApplicator::GetLengthOrIntensity(parts[2]);
        move.initial_apply.push_back(std::move(applicator));
    }
}

// The name itself tells the folder. "Intro" is tested first, so a name holding both words is
// looked up under AttacksIntros; a name with neither gives null.
std::shared_ptr<const CustomAnimationBindings> IntroClip(std::string_view value) {
    const std::string name(value);
    if (Contains(value, "Intro")) return SimulatorLogic::LoadBindings("AttacksIntros/" + name);
    if (Contains(value, "Mod")) return SimulatorLogic::LoadBindings("AttacksMods/" + name);
    return nullptr;
}

// Can be null while no shared view exists, so callers test the pointer before they use it.
const BattleSharedView* Catalogue() { return BattleSharedView::Instance.get(); }

// Sets one property of an applicator that is already listed. A property name not handled here is
// ignored without a log line.
void SetApplicatorProperty(FighterApplicator& applicator, std::string_view line, std::string_view property,
                           std::string_view value) {
    const BattleSharedView* catalogue = Catalogue();
    if (property == "AlphaSegment") {
        if (IsNone(value)) return;
        // The name must pass the catalogue before IntroClip builds a file path from it. Without a
        // catalogue every name except none is refused.
        if (!catalogue || !catalogue->FindIntroAnimation(value)) {
            SkipLine(line, "no intro animation is called \"" + std::string(value) + "\"");
            return;
        }
        applicator.intro_bindings = IntroClip(value);
        applicator.intro = SimulatorLogic::LoadMoveIntro(value);
    } else if (property == "AlphaSound") {
        applicator.intro_sfx = std::string(value);
    } else if (property == "BetaSegment") {
        // Cleared before the checks, so "None" or an unknown name also undoes an earlier
        // BetaSegment line. LoadFighterData later fills the null with the blank clip.
        applicator.attack_bindings = nullptr;
        if (IsNone(value)) return;
        if (!catalogue || !catalogue->FindAttackAnimation(value)) {
            SkipLine(line, "no attack animation is called \"" + std::string(value) + "\"");
            return;
        }
        applicator.attack_bindings = SimulatorLogic::LoadBindings("Attacks/" + std::string(value));
    } else if (property == "CasterColorChange") {
        // This can only switch the flag on; a later "None" does not switch it off again.
        if (!IsNone(value)) applicator.caster_change_color = true;
    }
}

void SetEffectProperty(FighterEffect& effect, std::string_view property, std::string_view value) {
    if (property == "Effect") {
        effect.effects_ = ParseFighterSubeffects(value);
    } else if (property == "ParticleSymbol") {
        effect.particle_symbol = std::string(value);
    } else if (property == "ParticleEmissionStyle") {
        effect.particle_emission_style = std::string(value);
    } else if (property == "ParticleSound") {
        effect.particle_sfx = std::string(value);
    } else if (property == "ParticleColor") {
        const BattleSharedView* catalogue = Catalogue();
        const std::string name(value);
        // An unlisted colour name, or no catalogue at all, gives the clear colour instead of a
        // skipped line.
        effect.particle_color =
            catalogue && catalogue->ParticleColorExists(name) ? catalogue->GetParticleColorByName(name) : engine::Color::clear();
    }
}

// Splits the key at its first bar: "Applicator1|AlphaSound" sets AlphaSound on initial_apply[1]. A
// left part without "Applicator" is taken as the name of an effect. The key must contain a bar,
// which LoadMove checks before calling.
void SetProperty(FighterMove& move, std::string_view line, std::string_view key, std::string_view value) {
    const size_t bar = key.find('|');
    const std::string_view left = key.substr(0, bar);
    const std::string_view property = key.substr(bar + 1);
    if (!Contains(left, "Applicator")) {
        // try_emplace keeps an entry that is already there, so several lines with the same left
        // part build up one effect.
        auto effect = move.all_effects.try_emplace(std::string(left)).first;
        SetEffectProperty(effect->second, property, value);
        return;
    }
    // The index is the left part's last character (so Applicator12 is applicator 2).
    const char digit = left.back();
    // A character below '0' wraps round to a huge index here, so the digit's range is tested
    // before the index is used.
    const size_t index = static_cast<size_t>(digit - '0');
    if (digit < '0' || digit > '9' || index >= move.initial_apply.size()) {
        SkipLine(line, "\"" + std::string(left) + "\" names no listed applicator");
        return;
    }
    SetApplicatorProperty(move.initial_apply[index], line, property, value);
}

}  // namespace

// Reads the text in one pass, so the Initial_Apply line must stand before the Applicator lines
// that refer to it; earlier ones are skipped with a log line. A repeated Name replaces the first,
// while a repeated Initial_Apply adds to the list. Other keys without a bar are ignored.
FighterMove SimulatorLogic::LoadMove(std::string_view text) {
    FighterMove move;
    for (std::string_view line : MoveLines(text)) {
        // Only the first "=" divides the line, so a value may itself contain the sign.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            SkipLine(line, "no \"=\"");
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "Name") move.move_name = std::string(value);
        else if (key == "Description") move.description = std::string(value);
        else if (key == "Initial_Apply") AppendApplicators(move, line, value);
        else if (Contains(key, "|")) SetProperty(move, line, key, value);
    }
    return move;
}

// Only the first applicator's target sorts the move; those after it are not looked at. A move
// without applicators fits no check.
bool SimulatorLogic::CheckMoveFor(const FighterMove& move, target check1, target check2, target check3) {
    if (move.initial_apply.empty()) return false;
    const target first = move.initial_apply.front().apply_target_;
    return first == check1 || first == check2 || first == check3;
}

// Returns a copy of the catalogue's entry, or nothing when the catalogue or the name is missing.
std::optional<MoveIntro> SimulatorLogic::LoadMoveIntro(std::string_view name) {
    const BattleSharedView* catalogue = Catalogue();
    const MoveIntro* intro = catalogue ? catalogue->FindIntroAnimation(name) : nullptr;
    if (intro == nullptr) return std::nullopt;
    return *intro;
}

// The name includes its folder but not the ending: "Attacks/X" is read from
// "AnimationBindings/Attacks/X.txt". Without a ResourceControl, exists stays false, so that case
// ends in null just like a missing file.
std::shared_ptr<const CustomAnimationBindings> SimulatorLogic::LoadBindings(const std::string& name) {
    ResourceControl* resources = ResourceControl::Instance.get();
    bool exists = false;
    const auto lines = resources ? resources->GetTextFileLines("AnimationBindings/" + name + ".txt", exists)
                                 : std::vector<std::string>{};
    if (!exists) {
        engine::Debug::Log(name + " does not exist");
        return nullptr;
    }
    auto clip = std::make_shared<CustomAnimationBindings>();
    clip->Load(lines);
    return clip;
}

// The completion event at 1.45 lies just inside the 1.5 maxDuration.
std::shared_ptr<const CustomAnimationBindings> SimulatorLogic::BlankBetaSegmentBindings() {
    auto clip = std::make_shared<CustomAnimationBindings>();
    clip->maxDuration = 1.5f;
    clip->events.push_back({0, "AttackAnimationApplyEffect", "", 0, 0});
    clip->events.push_back({1.45f, "AnimationComplete", "", 0, 0});
    return clip;
}

// Fills skills first, then the four moves, then the lists by target. Skills that fail to load are
// logged and keep their defaults, and the moves are still read.
std::shared_ptr<const FighterData> SimulatorLogic::LoadFighterData(const AnimalImageStatsPair& pair) {
    auto data = std::make_shared<FighterData>();
    if (auto skills = BattleShared::LoadSkillsFromFile(pair.stats)) {
        data->skills = *skills;
    } else {
        engine::Debug::LogWarning("a fighter's skills: " + skills.error().message);
    }
    static constexpr std::array<const char*, 4> kMoveKeys = {"Move0", "Move1", "Move2", "Move3"};
    // These are pointers, so the loops below write to the moves in place. There must be four of
    // them, to match kMoveKeys and the last loop.
    const auto moves = data->Moves();
    for (size_t i = 0; i < moves.size(); ++i) *moves[i] = LoadMove(pair.stats.Get(kMoveKeys[i]));
    // Done after all four texts are read, since a BetaSegment line can clear a clip at any point.
    // One blank clip is shared by every applicator that needs it; it is const, so none can change
    // it for the others.
    const auto blank = BlankBetaSegmentBindings();
    for (FighterMove* move : moves) {
        for (FighterApplicator& applicator : move->initial_apply) {
            if (!applicator.attack_bindings) applicator.attack_bindings = blank;
        }
    }
    // The lists hold move numbers from 0 to 3, not pointers.
    for (int32_t i = 0; i < 4; ++i) {
        const FighterMove& move = *moves[static_cast<size_t>(i)];
        if (move.initial_apply.empty()) continue;  // nothing to play: never chosen
        if (CheckMoveFor(move, target::self, target::unknown, target::unknown)) data->self_moves.push_back(i);
        if (CheckMoveFor(move, target::ally, target::all_allies, target::unknown)) data->ally_moves.push_back(i);
        // A first target of everyone counts as an attack.
        if (CheckMoveFor(move, target::enemy, target::all_enemies, target::everyone)) data->attack_moves.push_back(i);
    }
    return data;
}

}  // namespace zorbel
