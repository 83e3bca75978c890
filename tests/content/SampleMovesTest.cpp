// The moves of tools/make-content's tree against the shipped battle
// catalogues: every presentation key the battle looks up for a move is there,
// and every symbol, colour, emitter, animation and sound it names ships.
#include "battle/BattleSharedView.h"
#include "battle/rules/MoveApplicators.h"
#include "battle/rules/MovePresentation.h"
#include "battle/rules/MoveText.h"
#include "battle/rules/RulesLog.h"
#include "content/StatsText.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace zorbel {
namespace {

namespace fs = std::filesystem;

// Every distinct move text of the tree's shared stats texts.
std::set<std::string> SampleMoveTexts() {
    // A set, so a move that many pairs share is checked only once.
    std::set<std::string> moves;
    for (const auto& entry : fs::recursive_directory_iterator(testing::SampleContent())) {
        if (!entry.path().filename().string().ends_with("(stats_SHARED_3).txt")) continue;
        const auto bytes = engine::ReadAllBytes(entry.path());
        // An unreadable file is passed over in silence here; the test's minimum of four moves
        // guards against finding next to nothing.
        if (!bytes) continue;
        CreatureStats stats;
        ParseAndInjectStatsString(stats, std::string(bytes->begin(), bytes->end()));
        for (const char* key : {"Move0", "Move1", "Move2", "Move3"}) moves.insert(stats.Get(key));
    }
    return moves;
}

// The effect names the battle looks a move's particles up under: each item's
// effect (each alternative of a RAND one), and the name it goes off under
// when a delay runs out or a trap is sprung.
std::vector<std::string> PresentedEffects(const MoveText& move, const ApplicatorItem& item) {
    std::vector<std::string> effects = {item.effect_name};
    if (IsRand(move, item.effect_name)) {
        const auto alternatives = RandAlternatives(move, item.effect_name);
        // When the alternatives cannot be read, the plain effect name is returned alone, without a
        // suffixed form.
        if (!alternatives) return effects;
        effects = {alternatives->first, alternatives->second};
    }
    // Only delays and traps go off later under a second name; the other styles leave suffix null
    // and add nothing.
    const char* suffix = item.style == ApplicatorItem::Style::apply_delay  ? "Timeup"
                         : item.style == ApplicatorItem::Style::apply_trap ? "Activated"
                                                                           : nullptr;
    if (suffix) {
        // The starting size is kept in plain because the loop appends to the list it reads.
        // Alternatives Burn and Chill of a delay become Burn, Chill, BurnTimeup and ChillTimeup,
        // and the new names get no suffix of their own.
        for (size_t i = 0, plain = effects.size(); i < plain; ++i) effects.push_back(effects[i] + suffix);
    }
    return effects;
}

// Gives each test a running game world, the shared battle view and a log of what the rules code
// reports. The order of the members matters: they are destroyed in reverse, so the sink goes
// before the log its callback writes to, and the world goes last.
class SampleMoves : public ::testing::Test {
protected:
    testing::GameWorld game;
    BattleSharedView* shared = nullptr;
    std::vector<std::string> log;
    ScopedRulesLogSink sink{[this](std::string_view line) { log.emplace_back(line); }};

    void SetUp() override {
        // The view is instantiated from the shipped template, so the lookups below see the
        // catalogues the game itself uses. A failed ASSERT in SetUp keeps the test body from
        // running with a null view.
        auto loaded = engine::AssetStore::Current()->LoadNow<engine::ObjectTemplate>(
            "Assets/WindowTemplates/Battle - Shared.template");
        ASSERT_TRUE(loaded && (*loaded)->root());
        shared = engine::Instantiate(*(*loaded)->root()).GetComponent<BattleSharedView>();
        ASSERT_NE(shared, nullptr);
        shared->Init();
    }

    // An empty name means the move asks for no sound. Otherwise only the presence in the catalogue
    // is checked; the sound is not loaded.
    void ExpectSound(const std::string& where, const std::string& sound) const {
        if (sound.empty()) return;
        EXPECT_TRUE(engine::AssetStore::Current()->catalog().Contains("Assets/BattleMode/Sfx/" + sound + ".mp3"))
            << where << " plays the sound " << sound << ", which does not ship";
    }

    bool HasSymbol(const std::string& name) const {
        for (const auto& symbol : shared->particle_symbols_) {
            if (symbol.name == name) return true;
        }
        return false;
    }

    // An emitter is known by the name of its template's root object. Entries without a template or
    // root are skipped.
    bool HasEmitter(const std::string& name) const {
        for (const auto& emitter : shared->particle_emitter_templates) {
            if (emitter && emitter->root() && emitter->root()->name() == name) return true;
        }
        return false;
    }
};

TEST_F(SampleMoves, NameOnlyWhatTheShippedCataloguesHold) {
    const auto moves = SampleMoveTexts();
    // Without this the test would pass on a tree with no moves, since the loop would have nothing
    // to do.
    ASSERT_GE(moves.size(), 4u);
    for (const std::string& text : moves) {
        auto parsed = ParseMoveText(text);
        ASSERT_TRUE(parsed) << text;
        const MoveText& move = **parsed;
        const std::string name = *move.Find("Name");
        const std::string* initial_apply = move.Find("Initial_Apply");
        ASSERT_NE(initial_apply, nullptr) << name;
        const auto items = ParseApplicatorList(*initial_apply);
        EXPECT_FALSE(items.empty()) << name;
        // The position of an item in Initial_Apply is the number under which the segment and sound
        // lookups know it, so the list must not be sorted or filtered first.
        for (size_t id = 0; id < items.size(); ++id) {
            const auto applicator = static_cast<int32_t>(id);
            // The return values here are ignored on purpose: the calls are made for the lines they
            // may log, which are turned into failures at the end of the round.
            GetAlphaSegmentFromMove(move, applicator, *shared);
            GetBetaSegmentFromMove(move, applicator, *shared);
            ExpectSound(name, GetAlphaSoundFromMove(move, applicator));
            for (const std::string& effect : PresentedEffects(move, items[id])) {
                const std::string where = name + " (" + effect + ")";
                for (const std::string& line : move.Tags(effect).diagnostics) ADD_FAILURE() << where << ": " << line;
                GetParticleColorFromMove(move, effect, true, *shared);
                // No value means that the move names no symbol for this effect, and then there is
                // nothing to look up. The emitter below is treated alike.
                if (const auto symbol = GetParticleSymbolFromMove(move, effect, true)) {
                    EXPECT_TRUE(HasSymbol(*symbol)) << where << " names the symbol " << *symbol;
                }
                if (const auto emitter = GetParticleEmissionStyleFromMove(move, effect, true)) {
                    EXPECT_TRUE(HasEmitter(*emitter)) << where << " names the emitter " << *emitter;
                }
                ExpectSound(where, GetParticleSoundFromMove(move, effect, true));
            }
        }
        // The log is emptied after each move, so a line is reported once and under the name of the
        // move that caused it.
        for (const std::string& line : log) ADD_FAILURE() << name << ": " << line;
        log.clear();
    }
}

}  // namespace
}  // namespace zorbel
