// The crowd prototype's reading of move texts and creatures: good lines, and
// malformed ones skipped with a log line.
#include "tests/prototype/SimulatorFixture.h"

#include "prototype/FighterData.h"

#include <gmock/gmock.h>

namespace zorbel::testing {
namespace {

using ::testing::ElementsAre;
using style = FighterApplicator::applicator_style;
using target = FighterApplicator::apply_target;
using word = FighterApplicator::length_or_intensity_t;
using tag = FighterSubeffect::sub_effect_type;

// Move texts name animations and colours that are looked up in what Launch loads, so each test
// here starts from a launched simulator.
class MoveTextReaderTest : public SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        Launch();  // the battle's catalogues and colours
    }
};

TEST_F(MoveTextReaderTest, AGoodMoveText) {
    // Mixes both line endings, a blank line and applicators separated with and without a space
    // after the full stop; none of this may disturb the reading.
    const FighterMove move = SimulatorLogic::LoadMove(
        "Name=Twin Strike\r\nDescription=Two = hits.\n\nInitial_Apply=APL_NOW(Hit,ENM). APL_DLY(Bomb,SLF,med).APL_TRP(Snare,EVR)\n"
        "Applicator0|BetaSegment=AttackQuickBash\nApplicator0|AlphaSegment=IntroRevUp\nApplicator0|AlphaSound=roar\n"
        "Applicator0|CasterColorChange=Yes\nApplicator12|BetaSegment=AttackSlam\nApplicator1|BetaSegment=None\n"
        "Applicator1|CasterColorChange=none\nHit|Effect=EFF_DEC_HP(med). LAST\nHit|ParticleColor=red\n"
        "Hit|ParticleSymbol=star\nHit|ParticleEmissionStyle=EmitSpray\nHit|ParticleSound=smack\n"
        "Bomb|Effect=RAND(Fear,Rage). EFF_FOO(low)\nBomb|ParticleColor=no such colour\nName=Twin Strike II");
    EXPECT_EQ(move.move_name, "Twin Strike II");  // a repeated key overwrites
    // Only the first "=" splits key from value, so a value may contain more of them.
    EXPECT_EQ(move.description, "Two = hits.");
    ASSERT_EQ(move.initial_apply.size(), 3u);
    const FighterApplicator& hit = move.initial_apply[0];
    EXPECT_EQ(hit.applicator_style_, style::apply_now);
    EXPECT_EQ(hit.apply_target_, target::enemy);
    EXPECT_EQ(hit.effect_apply, "Hit");
    // The AlphaSegment line fills two fields: the intro's clip and its catalogue entry, which
    // supplies the looping flag and the pause checked below.
    ASSERT_TRUE(hit.attack_bindings && hit.intro_bindings && hit.intro);
    EXPECT_EQ(hit.intro->animation_name, "IntroRevUp");
    EXPECT_FALSE(hit.intro->looping);
    EXPECT_FLOAT_EQ(hit.intro->delay_until_attack, 1.25f);
    EXPECT_EQ(hit.intro_sfx, "roar");
    EXPECT_TRUE(hit.caster_change_color);
    const FighterApplicator& bomb = move.initial_apply[1];
    EXPECT_EQ(bomb.applicator_style_, style::apply_delay);
    EXPECT_EQ(bomb.apply_target_, target::self);
    // The optional third argument of APL_DLY(Bomb,SLF,med); the other two applicators leave it
    // out.
    EXPECT_EQ(bomb.length_or_intensity, word::med_);
    EXPECT_FALSE(bomb.attack_bindings);  // the creature's loading puts the blank clip here
    EXPECT_FALSE(bomb.caster_change_color);
    // Applicator12 addresses applicator 2.
    EXPECT_EQ(move.initial_apply[2].apply_target_, target::everyone);
    // AttackSlam, from the Applicator12 line, is the only clip meant for this applicator, so
    // having one shows where that line went.
    EXPECT_TRUE(move.initial_apply[2].attack_bindings);

    const FighterEffect& hit_effect = move.all_effects.at("Hit");
    // A tag may come with a bracket, as EFF_DEC_HP(med), or bare, as LAST.
    ASSERT_EQ(hit_effect.effects_.size(), 2u);
    EXPECT_EQ(hit_effect.effects_[0].type, tag::EFF_DEC_HP);
    EXPECT_EQ(hit_effect.effects_[0].length_or_intensity, word::med_);
    EXPECT_EQ(hit_effect.effects_[1].type, tag::LAST);
    EXPECT_NE(hit_effect.particle_color, engine::Color::clear());
    EXPECT_EQ(hit_effect.particle_symbol, "star");
    EXPECT_EQ(hit_effect.particle_emission_style, "EmitSpray");
    EXPECT_EQ(hit_effect.particle_sfx, "smack");
    const FighterEffect& bomb_effect = move.all_effects.at("Bomb");
    ASSERT_EQ(bomb_effect.effects_.size(), 2u);
    // Unknown tags are kept as entries instead of being dropped, with their code in DEBUG_typeStr.
    EXPECT_EQ(bomb_effect.effects_[0].type, tag::unknown);
    EXPECT_EQ(bomb_effect.effects_[0].DEBUG_typeStr, "RAND");
    EXPECT_EQ(bomb_effect.effects_[1].type, tag::unknown);
    EXPECT_EQ(bomb_effect.effects_[1].DEBUG_typeStr, "EFF_FOO");
    // The word in the bracket is read even though the tag itself is unknown.
    EXPECT_EQ(bomb_effect.effects_[1].length_or_intensity, word::low_);
    EXPECT_EQ(bomb_effect.particle_color, engine::Color::clear());
}

// Needs no catalogue, hence a plain TEST. Case and spaces count: "apl_now" and "ENM " both come
// out as unknown.
TEST(FighterCodes, CodesAndWordsMatchExactly) {
    EXPECT_EQ(FighterApplicator::GetApplicatorStyle("APL_RPT"), style::apply_repeat);
    EXPECT_EQ(FighterApplicator::GetApplicatorStyle("apl_now"), style::unknown);
    EXPECT_EQ(FighterApplicator::GetApplyTarget("ALA"), target::all_allies);
    EXPECT_EQ(FighterApplicator::GetApplyTarget("ENM "), target::unknown);
    EXPECT_EQ(FighterApplicator::GetLengthOrIntensity("short-med"), word::shortMed_);
    EXPECT_EQ(FighterApplicator::GetLengthOrIntensity("Med"), word::unknown);
    const auto tags = ParseFighterSubeffects("LENGTH(long). EFF_CANCEL(high). last. EFF_AUTO_DEC_HP(low). EFF_INC_HP(x");
    // Each piece gives one entry, matched or not, so positions in the list stay those of the text.
    ASSERT_EQ(tags.size(), 5u);
    EXPECT_EQ(tags[0].type, tag::LENGTH);
    EXPECT_EQ(tags[0].length_or_intensity, word::long_);
    EXPECT_EQ(tags[1].type, tag::EFF_CANCEL);
    EXPECT_EQ(tags[2].type, tag::unknown);  // only "LAST" as written
    // A bare word that is not recognised leaves no code behind, unlike the bracketed RAND above.
    EXPECT_EQ(tags[2].DEBUG_typeStr, "");
    EXPECT_EQ(tags[3].type, tag::unknown);  // the battle's own tag, not the prototype's
    EXPECT_EQ(tags[4].type, tag::unknown);  // no closing bracket: no match
    EXPECT_EQ(tags[4].DEBUG_typeStr, "");
}

TEST_F(MoveTextReaderTest, MalformedLinesAreSkippedWithALog) {
    struct Case {
        // The text line as written, and a part of the message it must cause; a null message marks
        // a line that is accepted.
        const char* line;
        const char* logged;
    };
    // The good line comes first because it creates applicator 0, which the later Applicator0 lines
    // address. Applicator1 is then just past the end of the list.
    const Case cases[] = {
        {"Initial_Apply=APL_NOW(Hit,ENM)", nullptr},
        {"a line without an equals sign", "no \"=\""},
        {"Initial_Apply=APL_NOW", "has no \"(\""},
        {"Initial_Apply=APL_NOW(Hit)", "names no target"},
        {"Applicator1|AlphaSound=roar", "names no listed applicator"},
        {"Applicator|AlphaSound=roar", "names no listed applicator"},
        {"Applicator0|BetaSegment=../../settings", "no attack animation is called"},
        {"Applicator0|BetaSegment=AttackNotInTheCatalogue", "no attack animation is called"},
        {"Applicator0|AlphaSegment=IntroNotInTheCatalogue", "no intro animation is called"},
    };
    // All lines go into one text, so a bad line must not stop the reading of those after it.
    std::string text;
    for (const Case& c : cases) text += std::string(c.line) + "\n";
    const FighterMove move = SimulatorLogic::LoadMove(text);
    for (const Case& c : cases) {
        if (!c.logged) continue;
        bool found = false;
        for (const auto& entry : game.world().log().Entries()) {
            // The closing quote and colon belong to the match: "Initial_Apply=APL_NOW" is the
            // beginning of other lines here and must not be satisfied by their messages.
            found |= entry.message.starts_with(std::string("move text line \"") + c.line + "\": ") &&
                     entry.message.find(c.logged) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.line;
    }
    // The two malformed Initial_Apply lines neither add an applicator nor remove the one from the
    // good line.
    ASSERT_EQ(move.initial_apply.size(), 1u);
    // Sounds addressed to Applicator1 or to no number at all must not fall back to applicator 0.
    EXPECT_EQ(move.initial_apply[0].intro_sfx, "");
    EXPECT_FALSE(move.initial_apply[0].attack_bindings);
    EXPECT_FALSE(move.initial_apply[0].intro_bindings);
}

TEST_F(MoveTextReaderTest, ACreatureSortsItsMovesByTheirFirstTarget) {
    CreatureStats stats;
    for (const char* skill : {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"}) stats.Set(skill, "9");
    stats.Set("Move0", MoveOn("ENA"));
    // Without applicators the move joins none of the three lists, but it still takes up id 1, so
    // the next ones remain 2 and 3.
    stats.Set("Move1", "Name=Nothing\nDescription=No applicator at all.");
    stats.Set("Move2", MoveOn("???"));
    stats.Set("Move3", MoveOn("ALA"));
    const auto data = SimulatorLogic::LoadFighterData(AnimalImageStatsPair(nullptr, stats, {}, -1));
    EXPECT_EQ(data->skills.vitality, 9);
    // ENA on the first applicator makes move 0 an attack.
    EXPECT_THAT(data->attack_moves, ElementsAre(0));
    // An unknown first target counts as self and ally; a move without applicators as nothing.
    EXPECT_THAT(data->self_moves, ElementsAre(2));
    // Move 3, for all allies, is listed here but not among the self moves, while move 2 is in both
    // lists.
    EXPECT_THAT(data->ally_moves, ElementsAre(2, 3));
    // Every applicator without an attack clip plays the blank one.
    for (int i : {0, 2, 3}) {
        // Id 1 is left out of the loop because its applicator list is empty and at(0) would throw.
        const auto& clip = data->GetMoveById(i)->initial_apply.at(0).attack_bindings;
        ASSERT_TRUE(clip);
        EXPECT_FLOAT_EQ(clip->maxDuration, 1.5f);
    }
    // The ids run from 0 to 3; one past the end gives null instead of failing.
    EXPECT_EQ(data->GetMoveById(4), nullptr);
}

}  // namespace
}  // namespace zorbel::testing
