// Building a move's applicators: ids, teammates, and the draws of RAND items.
#include <gtest/gtest.h>

#include <array>

#include "battle/rules/MoveApplicators.h"
#include "tests/battle/RulesTestSupport.h"

namespace zorbel {
namespace {

using Style = Applicator::applicator_style;
using Target = Applicator::apply_target;

// Turns a move's Initial_Apply list into applicators and checks their order, ids, targets and
// chosen effects. Each test describes a move as text and builds it for side[0] among three
// teammates, either as the real start of the move or as a preview. Only the real start draws
// random numbers, one per RAND item in list order, so draws must be queued before it. Items for
// teammates are then dropped if no teammate lives, and ids are given to what remains.
class MoveApplicators : public testing::RulesTest {
protected:
    // The base set-up runs first, because Fighter relies on the fixture it prepares.
    void SetUp() override {
        RulesTest::SetUp();
        for (auto*& fighter : side) fighter = &Fighter(0, {});
    }

    std::vector<Applicator> Build(const MoveData& move, ApplicatorBuild build, int32_t slot = 1) {
        auto built = GetApplicatorsFromMoveData(move, *side[0], side, slot, build);
        // A fatal assertion cannot be used in a function that returns a value, so a failed build
        // is reported here and yields an empty list.
        EXPECT_TRUE(built.ok());
        return built.ok() ? *built : std::vector<Applicator>{};
    }

    std::array<GenericCombatant*, 3> side{};
};

// The RAND effect is used by the first and third items, once for a teammate and once for an enemy,
// so both the order of draws and the dropping of teammate items can be seen.
const char* const kMixed =
    "Initial_Apply=APL_NOW(Pick,ALI). APL_RPT(Mend,ALA). APL_DLY(Pick,ENM,long). APL_TRP(Pit,ENA)\n"
    "Pick|Effect=RAND(Fire,Ice)\n"
    "Fire|Effect=EFF_DEC_HP(low)\n"
    "Ice|Effect=EFF_DEC_DG(low)\n"
    "Mend|Effect=EFF_INC_HP(low)\n"
    "Pit|Effect=EFF_DEC_HP(low)";

TEST_F(MoveApplicators, BeginningAMoveDrawsOncePerRandItemInOrder) {
    const MoveData move = testing::Move(kMixed);
    // The draws sit on either side of the boundary: below 0.5 picks the first alternative, Fire,
    // and 0.5 itself the second, Ice.
    random->Queue({0.49, 0.5});
    const auto applicators = Build(move, ApplicatorBuild::begin_move, 2);
    ASSERT_EQ(applicators.size(), 4u);
    const std::array<const char*, 4> effects = {"Fire", "Mend", "Ice", "Pit"};
    const std::array<Target, 4> targets = {Target::ally, Target::all_allies, Target::enemy, Target::all_enemies};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(applicators[i].applicator_id, i);
        EXPECT_EQ(applicators[i].effect_apply, effects[i]);
        EXPECT_EQ(applicators[i].apply_target_, targets[i]);
        EXPECT_EQ(applicators[i].move_index, 2);
        EXPECT_EQ(applicators[i].attacker_, side[0]);
        EXPECT_EQ(applicators[i].move_data, move) << "the move map is shared";
        EXPECT_TRUE(applicators[i].note_skills_when_appropriate);
        EXPECT_EQ(applicators[i].n_reflects, 0);
    }
    EXPECT_EQ(applicators[2].applicator_style_, Style::apply_delay);
    EXPECT_EQ(applicators[2].countdown_duration, "long");
    EXPECT_EQ(applicators[3].countdown_duration, "");
}

TEST_F(MoveApplicators, TeammateItemsAreDroppedWhenNoTeammateLivesAfterTheirDraw) {
    const MoveData move = testing::Move(kMixed);
    side[1]->dead = true;
    side[2]->dead = true;
    // The 0.7 belongs to the dropped teammate item and 0.2 to the delayed one, which becomes Fire.
    // If dropping came before drawing, the delayed item would get 0.7 and turn into Ice.
    random->Queue({0.7, 0.2});  // the dropped RAND item still takes its draw
    const auto applicators = Build(move, ApplicatorBuild::begin_move);
    ASSERT_EQ(applicators.size(), 2u);
    EXPECT_EQ(applicators[0].effect_apply, "Fire");
    EXPECT_EQ(applicators[0].applicator_id, 0);
    // Ids are given after the dropping, so they run 0 and 1 without gaps.
    EXPECT_EQ(applicators[1].applicator_id, 1);
    // The fighter asked about does not count as its own teammate, even though it is alive and in
    // the list.
    EXPECT_FALSE(AnyFriendliesAlive(*side[0], side));
    side[2]->dead = false;
    EXPECT_TRUE(AnyFriendliesAlive(*side[0], side));
    side[0]->dead = true;
    EXPECT_FALSE(AnyFriendliesAlive(*side[2], side));
}

// Icons, the teammate check and the opponent's filter build the move too; in a
// friends match only the acting device does, so those builds must not draw.
TEST_F(MoveApplicators, OtherBuildsDrawNothingAndAgreeOnIdsAndLength) {
    const MoveData move = testing::Move(kMixed);
    // No draws are queued at this point. A preview settles each RAND item on its first
    // alternative.
    const auto preview = Build(move, ApplicatorBuild::preview);
    EXPECT_EQ(preview[0].effect_apply, "Fire");
    EXPECT_EQ(preview[2].effect_apply, "Fire");
    random->Queue({0.9, 0.9});
    const auto begun = Build(move, ApplicatorBuild::begin_move);
    ASSERT_EQ(preview.size(), begun.size());
    // Equal ids let an applicator from one build be matched with its counterpart from another,
    // even where the chosen effects differ.
    for (size_t i = 0; i < begun.size(); ++i) EXPECT_EQ(preview[i].applicator_id, begun[i].applicator_id);
    EXPECT_EQ(begun[0].effect_apply, "Ice");

    EXPECT_FALSE(MoveOnlyAppliesToFriendlies(move, *side[0], side, 1));
    const MoveData helping = testing::Move("Initial_Apply=APL_NOW(Pick,ALI). APL_NOW(Mend,ALA)\nPick|Effect=RAND(Mend,Mend)\nMend|Effect=EFF_INC_HP(low)");
    EXPECT_TRUE(MoveOnlyAppliesToFriendlies(helping, *side[0], side, 1));
    side[1]->dead = true;
    side[2]->dead = true;
    // With all teammates dead, both items are dropped. No remaining item speaks against the
    // answer, so it stays true.
    EXPECT_TRUE(MoveOnlyAppliesToFriendlies(helping, *side[0], side, 1)) << "an empty list only helps teammates";
}

TEST_F(MoveApplicators, RandResolvesOnlyAsTheSoleTagAndMalformedMovesFail) {
    const MoveData move = testing::Move(
        "Initial_Apply=APL_NOW(Mixed,ENM)\n"
        "Mixed|Effect=RAND(Fire,Ice). LAST\n"
        "Lone|Effect=RAND(Fire)\n"
        "Spaced|Effect=RAND(Fire, Ice,Bolt)");
    // The extra LAST tag keeps this from being a random choice, so the build below leaves the name
    // Mixed in place and needs no draw.
    EXPECT_FALSE(IsRand(*move, "Mixed"));
    EXPECT_EQ(Build(move, ApplicatorBuild::begin_move)[0].effect_apply, "Mixed");
    // The split happens at the first comma only. The second part keeps its leading space and the
    // later comma.
    EXPECT_EQ(RandAlternatives(*move, "Spaced"), (std::pair<std::string, std::string>{"Fire", " Ice,Bolt"}));
    EXPECT_FALSE(PickRandEffect(*move, "Lone").ok());
    // A move without Initial_Apply gives an error, not an empty list.
    EXPECT_FALSE(GetApplicatorsFromMoveData(testing::Move("Name=x"), *side[0], side, 0, ApplicatorBuild::begin_move).ok());
    const MoveData lone = testing::Move("Initial_Apply=APL_NOW(Lone,ENM)\nLone|Effect=RAND(Fire)");
    EXPECT_FALSE(GetApplicatorsFromMoveData(lone, *side[0], side, 0, ApplicatorBuild::begin_move).ok());
    // A preview does not draw, yet it still needs both alternatives to be present and fails in the
    // same way.
    EXPECT_FALSE(GetApplicatorsFromMoveData(lone, *side[0], side, 0, ApplicatorBuild::preview).ok());
}

}  // namespace
}  // namespace zorbel
