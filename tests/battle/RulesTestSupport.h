#pragma once
// Fixtures of the battle rules tests: a scripted session random that fails the
// test on a draw it was not given or a draw left over, a recording view, a
// captured rules log, and fighters built from a few stats.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/rules/Applicator.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/RulesLog.h"

namespace zorbel::testing {

class ScriptedRandom final : public RandomSource {
public:
    void Queue(std::initializer_list<double> draws) { draws_.insert(draws_.end(), draws); }
    size_t left() const { return draws_.size(); }

    double NextDouble() override {
        if (draws_.empty()) {
            ADD_FAILURE() << "the rules drew more values than the test scripted";
            return 0.0;
        }
        const double next = draws_.front();
        draws_.pop_front();
        return next;
    }

private:
    std::deque<double> draws_;
};

struct FixedProgress final : BattleProgress {
    int32_t turns = 0;
    int32_t average_hp = 0;
    int32_t total_turns() const override { return turns; }
    int32_t avg_hp() const override { return average_hp; }
};

// Records every callback as one line, in call order.
class RecordingView final : public CombatantCallbacks {
public:
    std::vector<std::string> calls;

    void FunctionRedrawHealthbar() override { calls.push_back("healthbar"); }
    void FunctionShowSplat(int32_t change, bool critical) override {
        calls.push_back("splat " + std::to_string(change) + (critical ? " crit" : ""));
    }
    void FunctionChangeColor(const engine::Color& colour) override {
        calls.push_back(colour.r > 0 ? "colour red" : "colour green");
    }
    void FunctionRedrawIndicators() override { calls.push_back("indicators"); }
    void FunctionShowParticles(bool, const MoveData&, const std::string& effect) override {
        calls.push_back("particles " + effect);
    }
    void FunctionShowTickTock(const MoveData&, const std::string& effect, bool expire) override {
        calls.push_back("ticktock " + effect + (expire ? " expire" : ""));
    }
    void FunctionShowTrap(const MoveData&, const std::string& effect, bool activated) override {
        calls.push_back("trap " + effect + (activated ? " activated" : ""));
    }
    void FunctionShowMissDodge(BattleShared::hit_miss_dodge result) override {
        calls.push_back("missdodge " + std::to_string(static_cast<int>(result)));
    }
};

// The six skills in stats order: vitality, attack, defense, accuracy, dodge, luck.
inline CreatureStats SkillStats(const BattleShared::creature_skills_& s) {
    CreatureStats stats;
    stats.Set("Vitality", std::to_string(s.vitality));
    stats.Set("Attack", std::to_string(s.attack));
    stats.Set("Defense", std::to_string(s.defense));
    stats.Set("Accuracy", std::to_string(s.accuracy));
    stats.Set("Dodge", std::to_string(s.dodge));
    stats.Set("Luck", std::to_string(s.luck));
    return stats;
}

// A move from its lines; fails the test when they do not parse.
inline MoveData Move(const std::string& text) {
    auto move = ParseMoveText(text);
    EXPECT_TRUE(move.ok()) << (move.ok() ? "" : move.error().message);
    return move.ok() ? *move : std::make_shared<const MoveText>();
}

// Base fixture: a scripted random and a captured log for each test.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedRandom>();
        random = scripted.get();
        BattleShared::session_rand = std::move(scripted);
        BattleShared::battle_progress = &progress;
    }

    void TearDown() override {
        EXPECT_EQ(random->left(), 0u) << "scripted draws left over";
        BattleShared::session_rand.reset();
        BattleShared::battle_progress = nullptr;
    }

    // A fighter with the given skills; views are owned by the fixture.
    GenericCombatant& Fighter(int32_t team, const BattleShared::creature_skills_& skills, int32_t level = 1,
                              const std::string& shiny = {}) {
        views.push_back(std::make_unique<RecordingView>());
        fighters.push_back(std::make_unique<GenericCombatant>());
        CreatureStats stats = SkillStats(skills);
        if (!shiny.empty()) stats.Set("Shiny", shiny);
        EXPECT_TRUE(fighters.back()->Init(level, team, stats, views.back().get(), shiny).ok());
        return *fighters.back();
    }

    RecordingView& ViewOf(const GenericCombatant& fighter) {
        for (size_t i = 0; i < fighters.size(); ++i) {
            if (fighters[i].get() == &fighter) return *views[i];
        }
        throw std::logic_error("not a fighter of this test");
    }

    // Shows every queued effect at once, as the effects display does over a turn.
    static void ShowQueued(GenericCombatant& fighter) {
        for (auto& effect : fighter.lasting_effects_to_add) fighter.lasting_effects_added.push_back(std::move(effect));
        fighter.lasting_effects_to_add.clear();
    }

    // An applicator of `move` as its list would build it, with the caster's values noted.
    static Applicator Cast(const MoveData& move, GenericCombatant& caster, Applicator::applicator_style style,
                           const std::string& effect, Applicator::apply_target target = Applicator::apply_target::enemy,
                           int32_t move_index = 0, const std::string& countdown = {}) {
        Applicator applicator(style, target, effect, move, &caster, 0, countdown, move_index, 0);
        applicator.NoteSkills();
        applicator.note_skills_when_appropriate = false;
        return applicator;
    }

    ScriptedRandom* random = nullptr;
    FixedProgress progress;
    std::vector<std::string> log;
    ScopedRulesLogSink log_sink{[this](std::string_view line) { log.emplace_back(line); }};
    std::vector<std::unique_ptr<RecordingView>> views;
    std::vector<std::unique_ptr<GenericCombatant>> fighters;
};

}  // namespace zorbel::testing
