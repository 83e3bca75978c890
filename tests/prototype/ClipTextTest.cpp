// The text clips: the reader, its curves and sampling, malformed lines, the
// blank attack clip and the lookup of shipped clip texts.
#include "tests/prototype/SimulatorFixture.h"

#include "prototype/CustomAnimationBindings.h"

#include <gmock/gmock.h>

namespace zorbel::testing {
namespace {

using Clip = CustomAnimationBindings;

// Loads the lines into a new clip without a simulator, so tests that do not look into the log can
// be plain TESTs.
Clip Read(const std::vector<std::string>& lines) {
    Clip clip;
    clip.Load(lines);
    return clip;
}

TEST(ClipText, CurvesEventsAndTheClipsLength) {
    const Clip clip = Read({
        "Path:hypothetical_ally,Property:m_AnchoredPosition.y",
        "\tTime:0,Value:0,InTangent:0,OutTangent:2",
        "\tTime:1,Value:1,InTangent:0,OutTangent:0",
        "not a key: ignored",
        "\tTime:0.8,Value:0.25,InTangent:0,OutTangent:0",  // keys are kept in time order
        "Path:hypothetical_enemy/relative_to_position_marker, Property : m_Alpha :extra",
        "\tTime:0,Value:1,InTangent:0,OutTangent:0",
        "\tTime:1.2,Value:0.5,InTangent:0,OutTangent:0",
        "Events:",
        "  Time:0.3,Function:Whoosh,String:a,Float:1.5,Int:7",
        "Time:0.3,Function:SmackSfx,String:,Float:0,Int:0",
        "Time:0.1,Function:AttackAnimationApplyEffect,String:,Float:0,Int:0",
        "Path:after,Property:events",  // past the curve section
    });
    // The second curve's last key, at 1.2 s, sets the length; the first curve's own keys end at 1
    // s.
    EXPECT_FLOAT_EQ(clip.maxDuration, 1.2f);
    // The "Path:" line below "Events:" adds neither a third curve here nor a fourth event further
    // down.
    EXPECT_EQ(clip.curves.size(), 2u);
    // The first curve holds its last value to the clip's end.
    const auto* ally = clip.FindCurve("hypothetical_ally", "m_AnchoredPosition.y");
    ASSERT_NE(ally, nullptr);
    // Three keys were written, at 0, 0.8 and 1 s; the fourth is added at 1.2 s so that the curve
    // spans the whole clip.
    ASSERT_EQ(ally->length(), 4);
    EXPECT_FLOAT_EQ(ally->keys().back().time, 1.2f);
    EXPECT_FLOAT_EQ(ally->keys().back().value, 1);
    EXPECT_FLOAT_EQ(clip.SampleFloat("hypothetical_ally", "m_AnchoredPosition.y", 1.1f), 1);
    // Hermite between keys with the left key's out-tangent: 0.5 + 0.125 x 2 at a half at 0.8 s.
    EXPECT_NEAR(clip.SampleFloat("hypothetical_ally", "m_AnchoredPosition.y", 0.4f), 0.5f * 0.25f + 0.125f * 2 * 0.8f,
                1e-5f);
    // Before the first key a curve gives that key's value; a path without a curve gives 0 instead
    // of failing.
    EXPECT_FLOAT_EQ(clip.SampleFloat("hypothetical_ally", "m_AnchoredPosition.y", -1), 0);
    EXPECT_FLOAT_EQ(clip.SampleFloat("nowhere", "m_Alpha", 0.5f), 0);
    // Starts from a value other than the expected 0.5, so the check proves that the sample was
    // written.
    float alpha = 0.7f;
    // The curve is found by its plain names although its header has spaces around the colon and a
    // third piece.
    clip.SampleCanvasGroupAlpha("hypothetical_enemy/relative_to_position_marker", 1.2f, alpha);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    // In file order, not sorted; every piece read.
    ASSERT_EQ(clip.events.size(), 3u);
    EXPECT_EQ(clip.events[0].functionName, "Whoosh");
    EXPECT_EQ(clip.events[0].stringParameter, "a");
    EXPECT_FLOAT_EQ(clip.events[0].floatParameter, 1.5f);
    EXPECT_EQ(clip.events[0].intParameter, 7);
    // Due first, at 0.1 s, but listed last: sorting by time would have put it at index 0.
    EXPECT_EQ(clip.events[2].functionName, "AttackAnimationApplyEffect");
}

TEST(ClipText, SamplingWritesOnlyTheAnimatedComponents) {
    const Clip clip = Read({
        "Path:p,Property:m_AnchoredPosition.x", "\tTime:0,Value:100,InTangent:0,OutTangent:0",
        "Path:p,Property:m_LocalScale.z", "\tTime:0,Value:3,InTangent:0,OutTangent:0",
        "Path:p,Property:m_LocalRotation.w", "\tTime:0,Value:0.5,InTangent:0,OutTangent:0",
        "Path:p,Property:m_IsActive", "\tTime:0,Value:1,InTangent:0,OutTangent:0",
        "\tTime:1,Value:0,InTangent:0,OutTangent:0",
    });
    // The last argument scales the sampled value: 100 x 0.008 = 0.8 for x, while y and z have no
    // curve and keep 8 and 9.
    glm::vec3 position{7, 8, 9};
    clip.SampleLocalPosition("p", 0, position, 0.008f);
    EXPECT_EQ(position, glm::vec3(0.8f, 8, 9));
    glm::vec3 scale{1, 1, 1};
    clip.SampleLocalScale("p", 0, scale, 1);
    EXPECT_EQ(scale, glm::vec3(1, 1, 3));
    // glm's constructor takes w first, so this is w = 1, x = 0.5. Only w is replaced and nothing
    // is normalised afterwards: the squared length ends at 0.5.
    glm::quat rotation{1, 0.5f, 0, 0};
    clip.SampleLocalRotation("p", 0, rotation, 1);
    EXPECT_EQ(rotation, glm::quat(0.5f, 0.5f, 0, 0));
    EXPECT_TRUE(clip.SampleBool("p", "m_IsActive", 0));
    // Just short of 1 is not shown.
    EXPECT_LT(clip.SampleFloat("p", "m_IsActive", 0.02f), 1);
    // With flat tangents the curve is 1 - 3t² + 2t³, about 0.9988 at t = 0.02, so a flag is not
    // rounded up to 1.
    EXPECT_FALSE(clip.SampleBool("p", "m_IsActive", 0.02f));
    // Without a curve the sample is 0, which reads as false.
    EXPECT_FALSE(clip.SampleBool("q", "m_IsActive", 0));
}

TEST(ClipText, EventsAloneMakeNoLengthAndARepeatedCurveReplacesTheFirst) {
    // The event at 2 s does not lengthen the clip; only keys do, so a text without curves has
    // length 0.
    EXPECT_EQ(Read({"Events:", "Time:2,Function:SmackSfx,String:,Float:0,Int:0"}).maxDuration, 0);
    const Clip clip = Read({
        "Path:p,Property:m_Alpha", "\tTime:0,Value:1,InTangent:0,OutTangent:0", "\tTime:2,Value:1,InTangent:0,OutTangent:0",
        "Path:p,Property:m_Alpha", "\tTime:0,Value:0.25,InTangent:0,OutTangent:0",
    });
    EXPECT_FLOAT_EQ(clip.maxDuration, 2);  // raised by the replaced curve
    EXPECT_FLOAT_EQ(clip.SampleFloat("p", "m_Alpha", 0), 0.25f);
    // The second curve's single key at 0 s plus the holding key at 2 s, the length left behind by
    // the curve it replaced.
    EXPECT_EQ(clip.FindCurve("p", "m_Alpha")->length(), 2);
}

TEST_F(SimulatorTest, MalformedClipLinesAreSkippedWithALog) {
    const Clip clip = Read({
        "\tTime:0,Value:5,InTangent:0,OutTangent:0",          // before any curve
        "Path:lonely",                                         // no property
        "\tTime:0,Value:5,InTangent:0,OutTangent:0",          // so no open curve
        "Path:empty,Property:m_Alpha",                         // a curve without keys
        "Path:good,Property:m_Alpha",
        "\tTime:0,Value:one,InTangent:0,OutTangent:0",        // not a number
        "\tTime:0,Value:1,InTangent:0",                        // three pieces
        "\tTime:0.5,Value:0.5,InTangent:0,OutTangent:0",
        "Events:",
        "Time:0.1,Function:Whoosh,String:,Float:0",           // four pieces
        "Time:0.2,Function:Whoosh,String:,Float:0,Int:1.5",   // not an integer
        "Time:0.3,Function:SmackSfx,String:,Float:0,Int:0",
    });
    // Only "good" remains: "lonely" never opened a curve, and "empty" is dropped for want of keys.
    EXPECT_EQ(clip.curves.size(), 1u);
    EXPECT_FLOAT_EQ(clip.SampleFloat("good", "m_Alpha", 0.5f), 0.5f);
    // Comes from the one key that could be read, at 0.5 s.
    EXPECT_FLOAT_EQ(clip.maxDuration, 0.5f);
    // A bad event line does not end the section, so the good one after two bad ones is still read.
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_EQ(clip.events[0].functionName, "SmackSfx");
    // Line numbers count from 1 over all lines given to Load. The curve without keys is reported
    // by path and property instead.
    for (const char* line : {"line 1: a key outside a curve", "line 2: a \"Path:\" line without its property",
                             "line 3: a key outside a curve", "the curve empty/m_Alpha has no keys",
                             "line 6: a key without four numbers", "line 7: a key without four numbers",
                             "line 10: an event without", "line 11: an event without"}) {
        EXPECT_TRUE(engine::testing::Logged(game.world(), line)) << line;
    }
}

TEST_F(SimulatorTest, ClipsAreLookedUpAmongTheShippedTexts) {
    const auto blank = SimulatorLogic::BlankBetaSegmentBindings();
    EXPECT_TRUE(blank->curves.empty());
    // There are no keys to derive this from, so the blank clip carries its length itself.
    EXPECT_FLOAT_EQ(blank->maxDuration, 1.5f);
    ASSERT_EQ(blank->events.size(), 2u);
    EXPECT_EQ(blank->events[0].functionName, "AttackAnimationApplyEffect");
    EXPECT_FLOAT_EQ(blank->events[0].time, 0);
    EXPECT_EQ(blank->events[1].functionName, "AnimationComplete");
    EXPECT_FLOAT_EQ(blank->events[1].time, 1.45f);

    const auto bash = SimulatorLogic::LoadBindings("Attacks/AttackQuickBash");
    ASSERT_TRUE(bash);
    EXPECT_FLOAT_EQ(bash->maxDuration, 1.2f);
    // The battle's attacker travels from -300 to 180 of 600; here 273 is the whole way.
    EXPECT_NEAR(bash->SampleFloat("hypothetical_ally", "m_AnchoredPosition.y", 0.6f), 218.4f, 1e-3f);
    // The enemy's place at the start, 273, is the full distance; the attacker's 218.4 at 0.6 s is
    // 0.8 of it.
    EXPECT_FLOAT_EQ(bash->SampleFloat("hypothetical_enemy", "m_AnchoredPosition.y", 0), 273);
    EXPECT_TRUE(SimulatorLogic::LoadBindings("AttacksIntros/IntroRevUp"));
    EXPECT_TRUE(SimulatorLogic::LoadBindings("AttacksMods/ModVibrate"));
    // A missing clip gives an empty pointer and a log line with the name asked for, so callers
    // must test the result.
    EXPECT_FALSE(SimulatorLogic::LoadBindings("Attacks/Nothing"));
    EXPECT_TRUE(engine::testing::Logged(game.world(), "Attacks/Nothing does not exist"));
}

}  // namespace
}  // namespace zorbel::testing
