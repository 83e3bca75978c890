// Presentation keys of a move and their fallbacks.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/rules/MovePresentation.h"
#include "tests/battle/RulesTestSupport.h"

namespace zorbel {
namespace {

// Answers lookups from the three containers below, so a name is known here only when it is listed:
// the intro "IntroTaunt", the attack "AttackQuickBash" and the colour "ember". Names such as
// "NONE" and "smoke" are left out on purpose of the tests, which use them to reach the paths for
// unknown names.
class Catalogue final : public MoveCatalogue {
public:
    bool HasIntroAnimation(std::string_view name) const override { return intros.count(std::string(name)) > 0; }
    bool HasAttackAnimation(std::string_view name) const override { return attacks.count(std::string(name)) > 0; }
    std::optional<engine::Color> FindParticleColor(std::string_view name) const override {
        auto found = colours.find(std::string(name));
        // Wrapping the colour makes optional<Color> the type of the whole conditional, since
        // nullopt converts to it.
        return found == colours.end() ? std::nullopt : std::optional(found->second);
    }

    std::set<std::string> intros{"IntroTaunt"};
    std::set<std::string> attacks{"AttackQuickBash"};
    std::map<std::string, engine::Color> colours{{"ember", {1, 0.5f, 0, 1}}};
};

class Presentation : public testing::RulesTest {
protected:
    Catalogue catalogue;
};

TEST_F(Presentation, ApplicatorKeysWithTheirFallbacks) {
    const MoveData move = testing::Move(
        "Applicator0|AlphaSegment=IntroTaunt\n"
        "Applicator0|BetaSegment=AttackQuickBash\n"
        "Applicator0|AlphaSound=Roar\n"
        "Applicator0|CasterColorChange=yes\n"
        "Applicator1|AlphaSegment=none\n"
        "Applicator1|BetaSegment=NONE\n"
        "Applicator1|AlphaSound=None\n"
        "Applicator1|CasterColorChange=None");
    EXPECT_EQ(GetAlphaSegmentFromMove(*move, 0, catalogue), "IntroTaunt");
    EXPECT_EQ(GetBetaSegmentFromMove(*move, 0, catalogue), "AttackQuickBash");
    EXPECT_EQ(GetAlphaSoundFromMove(*move, 0), "Intros/Roar");
    EXPECT_TRUE(CasterShouldChangeColor(*move, 0));
    // A segment written as "none" means no segment: the result is nullopt and nothing is logged.
    // The sound "None" and the colour change "None" are just as silent.
    EXPECT_EQ(GetAlphaSegmentFromMove(*move, 1, catalogue), std::nullopt);
    EXPECT_EQ(GetAlphaSoundFromMove(*move, 1), "");
    EXPECT_FALSE(CasterShouldChangeColor(*move, 1));
    // Checked before the next call, so that the single error below can only come from the
    // BetaSegment lookup.
    EXPECT_TRUE(log.empty());
    // For this key "NONE" in capitals is taken as a name. The catalogue does not list it, so the
    // result is the same nullopt, but with an error in the log.
    EXPECT_EQ(GetBetaSegmentFromMove(*move, 1, catalogue), std::nullopt);
    EXPECT_EQ(log, std::vector<std::string>{"ERROR - could not find BetaSegment called 'NONE'"});

    // The log grows through the whole test. Emptying it here lets the errors of applicator 2,
    // which has no entries at all, be compared as one complete list.
    log.clear();
    EXPECT_EQ(GetAlphaSegmentFromMove(*move, 2, catalogue), std::nullopt);
    EXPECT_EQ(GetBetaSegmentFromMove(*move, 2, catalogue), std::nullopt);
    EXPECT_EQ(GetAlphaSoundFromMove(*move, 2), "");
    // A missing CasterColorChange counts as false without an error, which is why four lookups
    // leave three lines in the log.
    EXPECT_FALSE(CasterShouldChangeColor(*move, 2));
    const std::vector<std::string> expected = {"ERROR - no entry for 'Applicator2|AlphaSegment'",
                                               "ERROR - no entry for 'Applicator2|BetaSegment'",
                                               "ERROR - no entry for 'Applicator2|AlphaSound'"};
    EXPECT_EQ(log, expected);
}

TEST_F(Presentation, EffectKeysTryTheSuffixedNameThenTheBareOne) {
    const MoveData move = testing::Move(
        "Zap|ParticleColor=ember\n"
        "ZapActivated|ParticleColor=smoke\n"
        "Zap|ParticleSymbol=bolt\n"
        "ZapTimeup|ParticleSymbol=clock\n"
        "Zap|ParticleEmissionStyle=EmitOneLarge\n"
        "Zap|ParticleSound=crackle");
    const engine::Color ember{1, 0.5f, 0, 1};
    // There is no "ZapTimeup|ParticleColor", so the lookup falls back to "Zap|ParticleColor" and
    // finds ember. An entry found by the fallback logs nothing.
    EXPECT_EQ(GetParticleColorFromMove(*move, "ZapTimeup", true, catalogue), ember);
    EXPECT_EQ(GetParticleColorFromMove(*move, "ZapActivated", true, catalogue), ember) << "an unknown colour retries";
    // The suffixed entry wins when it exists: "clock" comes from "ZapTimeup", although "Zap" has
    // "bolt". The next line has no "ZapActivated" symbol and so gets "bolt".
    EXPECT_EQ(GetParticleSymbolFromMove(*move, "ZapTimeup", true), "clock");
    EXPECT_EQ(GetParticleSymbolFromMove(*move, "ZapActivated", true), "bolt");
    EXPECT_EQ(GetParticleEmissionStyleFromMove(*move, "ZapTimeup", true), "EmitOneLarge");
    EXPECT_EQ(GetParticleSoundFromMove(*move, "ZapActivated", true), "crackle");
    EXPECT_TRUE(log.empty());

    // With false there is no second try: "smoke" is unknown to the catalogue, so the error is
    // logged and the clear colour returned. The same key with true gave ember above.
    EXPECT_EQ(GetParticleColorFromMove(*move, "ZapActivated", false, catalogue), (engine::Color::clear()));
    // When both names fail, one error is logged and it gives the bare name, "Bolt". The empty
    // result depends on the getter: the clear colour, nullopt for symbol and emission style, an
    // empty string for the sound.
    EXPECT_EQ(GetParticleColorFromMove(*move, "BoltTimeup", true, catalogue), (engine::Color::clear()));
    EXPECT_EQ(GetParticleSymbolFromMove(*move, "Bolt", true), std::nullopt);
    EXPECT_EQ(GetParticleEmissionStyleFromMove(*move, "Bolt", true), std::nullopt);
    EXPECT_EQ(GetParticleSoundFromMove(*move, "BoltActivated", true), "");
    const std::vector<std::string> expected = {
        "ERROR - could not find ParticleColor called 'smoke'", "ERROR - no entry for 'Bolt|ParticleColor'",
        "ERROR - no entry for 'Bolt|ParticleSymbol'", "ERROR - no entry for 'Bolt|ParticleEmissionStyle'",
        "ERROR - no entry for 'Bolt|ParticleSound'"};
    EXPECT_EQ(log, expected);
}

TEST_F(Presentation, TheUpcomingParticleUsesTheNameOfItsStyle) {
    const MoveData move = testing::Move("Zap|ParticleColor=smoke\nZapTimeup|ParticleColor=ember");
    GenericCombatant& caster = Fighter(0, {});
    const Applicator delayed(Applicator::applicator_style::apply_delay, Applicator::apply_target::enemy, "Zap", move,
                             &caster, 0, "short", 0, 0);
    // The delayed applicator resolves to "ZapTimeup", whose colour is ember. The immediate one
    // below keeps "Zap", whose "smoke" is unknown, so it ends at the clear colour. Same move and
    // same effect name: only the style and its countdown word differ.
    EXPECT_EQ(GetColorFromUpcomingParticle(delayed, catalogue), (engine::Color{1, 0.5f, 0, 1}));
    const Applicator now(Applicator::applicator_style::apply_now, Applicator::apply_target::enemy, "Zap", move, &caster,
                         0, "", 0, 0);
    EXPECT_EQ(GetColorFromUpcomingParticle(now, catalogue), (engine::Color::clear()));
}

}  // namespace
}  // namespace zorbel
