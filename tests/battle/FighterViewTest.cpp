// The fighter card driven through the rules state's eight display callbacks,
// on the shipped battle windows.
#include "battle/BillboardCreature.h"
#include "battle/CustomParticleSystem2.h"
#include "engine/animation/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenText.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Scene.h"
#include "tests/battle/BattleStage.h"

#include <gtest/gtest.h>

namespace zorbel::testing {
namespace {

using hit = BattleShared::hit_miss_dodge;

// The helpers read hit splats back from the stage's shared folder by child index. The tests
// therefore depend on splats being appended in the order their callbacks ran: index 0 is the first
// one shown.
class FighterViewTest : public BattleStageTest {
protected:
    std::string SplatText(int index) {
        engine::GameObject& splat = *stage->hitSplatsFolder->children().at(index);
        return splat.Find("scale_down/Text")->GetComponent<engine::Text>()->text();
    }
    // The pointer leads into the live Image, so the colour has to be read while the splat still
    // exists. Null means the splat has no BG child.
    const engine::Color* SplatBackground(int index) {
        engine::GameObject* bg = stage->hitSplatsFolder->children().at(index)->Find("scale_down/BG");
        return bg ? &bg->GetComponent<engine::Image>()->color.value() : nullptr;
    }
};

TEST_F(FighterViewTest, LoadingShowsNameLevelAndFullHealth) {
    Ally& owlbear = Card(false, 0);
    GenericCombatant& rules = *owlbear.generic_combatant;
    EXPECT_EQ(owlbear.animal_name, "Owlbear");
    // The raw label carries a line break and a colour tag between name and level. The screen text
    // below is searched for the two parts separately, so what stands between them there does not
    // matter.
    EXPECT_EQ(owlbear.level_number->text(), "Owlbear \n<color=#ffffff>Lvl 5</color>");
    EXPECT_EQ(owlbear.healthbar_number->text(), std::to_string(rules.start_hp));
    EXPECT_EQ(rules.team_id, 0);
    EXPECT_EQ(Card(true, 0).generic_combatant->team_id, 1);
    EXPECT_FLOAT_EQ(owlbear.healthbar_start_width, 240);
    // A screen reader reads the card as its name, level and HP.
    Step();
    const std::string screen = engine::ScreenText::Format(engine::ScreenText::Read());
    EXPECT_NE(screen.find("Owlbear"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Lvl 5"), std::string::npos) << screen;
}

// The clip is 240 wide at full health and centred on its own position, so losing width on the
// right also means moving left by half the loss. At 10 of 40 HP the width is 240 * 10 / 40 = 60
// and x is -(240 - 60) / 2 = -90. A start_hp of 0 must give an empty bar instead of a division by
// zero, while the number still shows the current 7.
TEST_F(FighterViewTest, HealthBarShrinksTowardsItsLeftEdge) {
    Ally& view = Card(false, 1);
    GenericCombatant& rules = *view.generic_combatant;
    engine::RectTransform& clip = *view.healthbar_green->gameObject().parent()->rectTransform();
    struct Case { int32_t start, curr; float width, x; };
    for (const Case& c : {Case{40, 10, 60, -90}, Case{40, 40, 240, 0}, Case{40, 0, 0, -120}, Case{0, 7, 0, -120}}) {
        // The rules fields are written directly, so the callback has to be run by hand before the
        // card is read.
        rules.start_hp = c.start;
        rules.curr_hp = c.curr;
        rules.callbacks().FunctionRedrawHealthbar();
        EXPECT_EQ(view.healthbar_number->text(), std::to_string(c.curr));
        EXPECT_FLOAT_EQ(clip.rect().width, c.width);
        EXPECT_FLOAT_EQ(clip.localPosition().x, c.x);
        // The green fill is a child of the clip and is shifted by the opposite amount. With the
        // clip at -90 the fill sits at +90, so the two cancel out and the fill stays put while the
        // clip's window slides over it.
        EXPECT_FLOAT_EQ(view.healthbar_green->transform().localPosition().x, -c.x);
    }
}

// Runs in two halves: first with no clone, where the effects belong at the figure, then with a
// clone registered in model_3d_clones, which takes over as the display target until it is
// destroyed.
TEST_F(FighterViewTest, SplatsLabelsTintsAndParticlesAtTheDisplayTarget) {
    Ally& view = Card(true, 2);
    CombatantCallbacks& show = view.generic_combatant->callbacks();
    // The sign of the amount chooses the label: a loss drops its minus, so -25 reads 25, and a
    // gain takes a plus, so 7 reads +7. The flag changes the background of a loss only; the third
    // splat passes true as well and still gets the ordinary gain colour.
    show.FunctionShowSplat(-25, true);
    show.FunctionShowSplat(-9, false);
    show.FunctionShowSplat(7, true);
    show.FunctionShowMissDodge(hit::dodge);
    show.FunctionShowMissDodge(hit::reflect);
    // This check is fatal because the lines below index the children.
    ASSERT_EQ(stage->hitSplatsFolder->childCount(), 5);
    EXPECT_EQ(SplatText(0), "25");
    EXPECT_EQ(SplatText(1), "9");
    EXPECT_EQ(SplatText(2), "+7");
    EXPECT_EQ(SplatText(3), "DODGE");
    EXPECT_EQ(SplatText(4), "REFLECT");
    // The crit keeps its own colours; loss and gain take the controller's.
    EXPECT_EQ(*SplatBackground(0), engine::Color(1, 208.0f / 255, 0, 1));
    EXPECT_EQ(*SplatBackground(1), battle->blood_splat_dec_hp);
    EXPECT_EQ(*SplatBackground(2), battle->blood_splat_inc_hp);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(stage->hitSplatsFolder->children()[i]->name(), "hit splat");
        EXPECT_EQ(stage->hitSplatsFolder->children()[i]->transform().position(), Figure(true, 2).transform().position());
    }

    // While a clone acts, effects go to it; the markers stay at the figure.
    engine::GameObject& clone = engine::Instantiate(Figure(true, 2), Figure(true, 2).parent());
    // The clone is moved to its own spot; the checks that follow tell clone and figure apart by
    // object, through snap_to_obj and the components they read.
    clone.transform().SetLocalPosition({4, 0, 4});
    view.model_3d_clones.push_back(&clone);
    show.FunctionChangeColor(engine::Color(1, 0, 0, 1));
    EXPECT_EQ(clone.GetComponent<BillboardCreature>()->img->material->GetColor("_ColorifyColor"), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(clone.GetComponent<engine::Animation>()->IsPlaying("ResetAllyCol3D"));
    // New particle systems are appended to sortElements, so the size taken here is the index of
    // the burst, and the trap marker follows at before + 1. The order of the next two calls
    // matters for that reason.
    const size_t before = stage->sortElements.size();
    show.FunctionShowParticles(true, view.move_1_data, "Bite");
    show.FunctionShowTrap(view.move_1_data, "Bite", false);
    ASSERT_EQ(stage->sortElements.size(), before + 2);
    auto* burst = stage->sortElements[before]->GetComponent<CustomParticleSystem2>();
    auto* marker = stage->sortElements[before + 1]->GetComponent<CustomParticleSystem2>();
    EXPECT_EQ(burst->snap_to_obj.get(), &clone);
    EXPECT_EQ(burst->start_col, shared->GetParticleColorByName("blue"));
    EXPECT_EQ(burst->emit_burst, 6);
    EXPECT_EQ(marker->snap_to_obj.get(), &Figure(true, 2));
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // object's name is left open.
    EXPECT_EQ(stage->sortElements[before + 1]->name().rfind("EmitOneLarge", 0), 0u);
    EXPECT_EQ(marker->start_image_glow->name, "bear_trap");

    // The test does not take the clone out of model_3d_clones. The next splat must notice that the
    // entry is dead and land on the figure again.
    engine::Destroy(clone);
    show.FunctionShowSplat(-1, false);
    EXPECT_EQ(stage->hitSplatsFolder->children().back()->transform().position(), Figure(true, 2).transform().position());
}

// The icon lookup goes from the position in lasting_effects_added to the effect and from there to
// its icon in indicator_objects, so each effect has to be entered in both places. Redrawing lays
// the icons out by list position, and an icon whose effect has left the list is destroyed.
TEST_F(FighterViewTest, EffectIconsFillAGridOfFourAndCloseUp) {
    Ally& view = Card(false, 2);
    GenericCombatant& rules = *view.generic_combatant;
    for (int k = 0; k < 5; ++k) {
        auto effect = std::make_shared<LastingEffect>(view.move_1_data, "Bite", &rules,
                                                      LastingEffect::lasting_effect_style::exist_but_dont_reapply, rules, 10,
                                                      rules.start_skills, 0, 0, "");
        rules.lasting_effects_added.push_back(effect);
        engine::GameObject& icon = engine::Instantiate(*battle->template_effect_indicator->root(), view.effect_indicators_parent.get());
        view.RecordEffectIndicator(effect, icon);
    }
    rules.callbacks().FunctionRedrawIndicators();
    auto icon = [&](int k) { return view.indicator_objects.at(rules.lasting_effects_added[k]); };
    // Cells are 25.8 apart in both directions. Four icons fill the lower row at y = -40.8, and the
    // fifth opens a row above it at y = -15, back in the first column at x = -38.8. The fourth
    // icon stands at x = 3 * 25.8 - 38.8 = 38.6.
    EXPECT_EQ(icon(4)->transform().localPosition(), glm::vec3(-38.8f, -15, 0));
    EXPECT_EQ(icon(3)->transform().localPosition(), glm::vec3(3 * 25.8f - 38.8f, -40.8f, 0));

    // The argument is a position in the effect list: icon 1 grows while icon 0, standing for the
    // others, is dimmed. The reset has to bring the dimmed one back to full opacity.
    view.HighlightOneEffectIndicator(1);
    EXPECT_FLOAT_EQ(icon(1)->transform().localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(icon(0)->GetComponent<engine::CanvasGroup>()->alpha, 0.333f);
    view.ResetOpacityOfEffectIndicators();
    EXPECT_FLOAT_EQ(icon(0)->GetComponent<engine::CanvasGroup>()->alpha, 1);

    // The reference is taken before the erase, because afterwards icon(0) would look up the effect
    // that moved into first place. It is what shows that the redraw destroyed the old icon.
    const auto first = icon(0);
    rules.lasting_effects_added.erase(rules.lasting_effects_added.begin());
    rules.callbacks().FunctionRedrawIndicators();
    EXPECT_FALSE(first.alive());
    // The former fifth effect is now number 3, so it moves from the upper row into the last cell
    // of the lower one and the grid has no gap.
    EXPECT_EQ(icon(3)->transform().localPosition(), glm::vec3(3 * 25.8f - 38.8f, -40.8f, 0));
}

TEST_F(FighterViewTest, DeathTintsCardAndFigureAndFadesTheFigure) {
    Ally& view = Card(true, 0);
    auto effect = std::make_shared<LastingEffect>(view.move_1_data, "Bite", view.generic_combatant.get(),
                                                  LastingEffect::lasting_effect_style::exist_but_dont_reapply,
                                                  *view.generic_combatant, 10, view.generic_combatant->start_skills, 0, 0, "");
    engine::GameObject& icon = engine::Instantiate(*battle->template_effect_indicator->root(), view.effect_indicators_parent.get());
    // The effect is recorded with the view alone and not added to the rules' list, so what Die()
    // clears here is the view's own map of icons.
    view.RecordEffectIndicator(effect, icon);
    view.Die();
    EXPECT_TRUE(view.generic_combatant->dead);
    EXPECT_TRUE(view.indicator_objects.empty());
    EXPECT_FALSE(engine::Ref<engine::GameObject>(&icon).alive());
    EXPECT_TRUE(view.GetComponent<engine::Animation>()->IsPlaying("AllyDie"));
    // Card(true, 0) is an opponent, so both the card's overlay and the figure's material take
    // col_die_enemy.
    EXPECT_EQ(view.color_overlay->GetComponent<engine::Image>()->color, battle->col_die_enemy);
    auto& figure = *Figure(true, 0).GetComponent<BillboardCreature>();
    EXPECT_TRUE(Figure(true, 0).GetComponent<engine::Animation>()->IsPlaying("AllyDie3D"));
    EXPECT_EQ(figure.img->material->GetColor("_ColorifyColor"), battle->col_die_enemy);
    // A dead figure ignores the overlay reset and fades out.
    view.ResetOverlay();
    EXPECT_TRUE(Figure(true, 0).GetComponent<engine::Animation>()->IsPlaying("AllyDie3D"));
    // The opacity falls over time, so the world has to run on; after 3 seconds less than 5 percent
    // may be left.
    game.world().StepSeconds(3);
    EXPECT_LT(figure.die_opacity, 0.05f);
}

// Sets up health, a lasting effect and two splats first, then runs a frame and checks that the one
// line holds them in that order: name, level, HP, effects in brackets, splats.
TEST_F(FighterViewTest, AScreenReaderReadsTheCardAsOneLineWithWhatLandsOnIt) {
    Ally& view = Card(true, 1);
    GenericCombatant& rules = *view.generic_combatant;
    rules.start_hp = 40;
    rules.curr_hp = 10;
    CombatantCallbacks& show = rules.callbacks();
    show.FunctionRedrawHealthbar();
    // The effect's own key is not what the player met: the move's name is.
    auto rage = ParseMoveText("Name=Rage\nInitial_Apply=APL_RPT(RageBoost,SLF)\nRageBoost|Effect=EFF_INC_OUT_DMG(med)");
    ASSERT_TRUE(rage) << rage.error().message;
    auto effect = std::make_shared<LastingEffect>(*rage, "RageBoost", &rules,
                                                  LastingEffect::lasting_effect_style::exist_but_dont_reapply, rules, 10,
                                                  rules.start_skills, 0, 0, "");
    // This count is where the "2 turns" in the expected line comes from.
    effect->APL_RPT_applications_remaining = 2;
    rules.lasting_effects_added.push_back(effect);
    view.RecordEffectIndicator(effect, engine::Instantiate(*battle->template_effect_indicator->root(),
                                                           view.effect_indicators_parent.get()));
    show.FunctionShowSplat(-4, false);
    show.FunctionShowMissDodge(hit::dodge);
    Step();
    // Reads the screen anew on each call, so the same lambda serves before and after the death. If
    // the card is not found, it records a failure with the whole screen and returns an empty item,
    // which lets the test go on.
    const auto card = [&] {
        for (const engine::ScreenItem& item : engine::ScreenText::Read()) {
            if (item.object.get() == &view.gameObject()) return item;
        }
        ADD_FAILURE() << engine::ScreenText::Format(engine::ScreenText::Read());
        return engine::ScreenItem{};
    };
    // The bar's fill tells the maximum; the splats floating over the figure end the line.
    const std::string line = card().text;
    EXPECT_EQ(line.rfind(view.animal_name + " Lvl " + std::to_string(rules.level) + " HP 10/40 [Rage Attack ↑", 0), 0u)
        << line;
    EXPECT_NE(line.find("↑, 2 turns] 4 DODGE"), std::string::npos) << line;
    EXPECT_EQ(card().order, 12);  // opponents after the allies (1 to 3)

    // A fallen fighter's empty bar still reads over its maximum.
    rules.curr_hp = 0;
    show.FunctionRedrawHealthbar();
    view.Die();
    Step();
    EXPECT_NE(card().text.find(" HP 0/40"), std::string::npos) << card().text;
    EXPECT_EQ(card().mark, "dead");
    EXPECT_FALSE(card().numbered);
}

// Effect sounds from different callbacks share one timer: the first two requests come from
// particles, the last from the tick-tock display.
TEST_F(FighterViewTest, EffectSoundsShareATenMillisecondThrottle) {
    // One frame is now one millisecond, so Step(n) reads as n ms. The 20 frames after it put the
    // start well clear of the throttle's 10 ms.
    game.world().clock().SetFrameStep(0.001);
    Step(20);
    Ally& view = Card(false, 0);
    // Counts root objects named SFX that are playing at this moment, so the final count of 2 also
    // needs the first sound to be still running 12 ms after it began.
    const auto sounds = [] {
        int n = 0;
        for (engine::GameObject* root : engine::World::Current().scenes().activeScene().rootObjects()) {
            if (root->name() == "SFX" && root->GetComponent<engine::AudioSource>()->isPlaying()) ++n;
        }
        return n;
    };
    view.generic_combatant->callbacks().FunctionShowParticles(false, view.move_1_data, "Bite");
    EXPECT_EQ(sounds(), 1);
    Step(5);
    view.generic_combatant->callbacks().FunctionShowParticles(false, view.move_1_data, "Bite");
    EXPECT_EQ(sounds(), 1);  // 5 ms later: silent, and the throttle did not restart
    // This is 5 + 7 = 12 ms after the first sound but only 7 ms after the silent request. Had that
    // request restarted the timer, this sound would be held back too.
    Step(7);
    view.generic_combatant->callbacks().FunctionShowTickTock(view.move_1_data, "Bite", true);
    EXPECT_EQ(sounds(), 2);  // past 10 ms since the last reset
}

}  // namespace
}  // namespace zorbel::testing
