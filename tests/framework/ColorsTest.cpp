// Colour schemes, darkness matching and the background gradient, on the
// shipped scene: scheme choice and its fallbacks, the painted parts, the
// gradient textures, blends, transitions and the fuse cycle.
#include "core/AnimalAnimationCommands.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "engine/graphics/Texture2D.h"
#include "engine/io/KeyValueStore.h"
#include "framework/ColorSchemeControl.h"
#include "framework/ColorUtils.h"
#include "framework/GradientController.h"
#include "framework/PopupController.h"
#include "menus/MenuButtonNew.h"
#include "menus/MenuController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using engine::Color;
using engine::Gradient;

// The alpha keys are 1 at both ends, so the gradient is opaque throughout. Passing the same colour
// twice gives a flat gradient that evaluates alike at any position.
Gradient TwoColors(const Color& bottom, const Color& top) { return Gradient({{bottom, 0}, {top, 1}}, {{1, 0}, {1, 1}}); }

// Compares channel by channel with a tolerance, because conversions between gamma and linear space
// and blends leave small rounding differences.
void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Tests call StartUp() themselves as their first step; the helpers below go through
// MainController::Instance and need a started game.
class ColorsTest : public ::testing::Test {
protected:
    void StartUp() { ASSERT_TRUE(game.StartUp()); }

    std::vector<std::string> Errors() {
        const auto& log = *MainController::Instance->error_log;
        // Joins the lines already handled with those still pending, older ones first, so an error
        // is found whichever list it is in.
        std::vector<std::string> all(log.past_logs().begin(), log.past_logs().end());
        for (const auto& line : log.new_logs()) all.push_back(line);
        return all;
    }

    // Looks the material up on each call, so the tests read the one the background image holds at
    // that moment.
    engine::Material& Background() { return *MainController::Instance->background_gradient_img->material; }

    testing::GameWorld game;
};

TEST_F(ColorsTest, StartUpLoadsColorfulAndPaintsWhatExists) {
    StartUp();
    const ColorSchemeControl& control = *ColorSchemeControl::Instance;
    ASSERT_TRUE(control.curr_scheme);
    EXPECT_EQ(control.curr_scheme->gameObject().name(), "Colorful");
    EXPECT_EQ(&ColorSchemeControl::Current(), control.curr_scheme.get());
    const PopupController& popups = *PopupController::Instance;
    EXPECT_EQ(popups.black_fade->color, control.curr_scheme->popup_black_fade);
    EXPECT_EQ(popups.popup_header_bg->sprite, popups.spr_header_bg_outline);
    // The background draws from its own copy of the shipped material.
    const MainController& hub = *MainController::Instance;
    // With a copy, setting textures and _Lerp on the background leaves the shipped material
    // unchanged.
    EXPECT_NE(hub.background_gradient_img->material.get(), hub.mat_animated_gradient.get());
    EXPECT_TRUE(Background().HasTexture("_GradientTexA"));
    EXPECT_TRUE(Background().HasTexture("_GradientTexB"));
    EXPECT_EQ(hub.background_gradient_img->sprite, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Not a fixture test, because each case needs a world of its own: the stored index has to be in
// the preferences before the game starts.
TEST(ColorSchemes, StoredIndexChoosesTheSchemeAndUnknownOnesFallBackToTheFirst) {
    struct Case {
        int stored;
        const char* loaded;
        bool logged;
    };
    // The two shipped schemes have the indices 0 and 1. 2 lies just past the end and -1 just
    // before the start; both must load index 0 and log an error.
    for (const Case& c : {Case{1, "Dark", false}, Case{2, "Colorful", true}, Case{-1, "Colorful", true}}) {
        testing::GameWorld world;
        world.prefs().SetInt("curr_color_scheme_index", c.stored);
        ASSERT_TRUE(world.StartUp());
        const ColorSchemeControl& control = *ColorSchemeControl::Instance;
        EXPECT_EQ(control.curr_scheme->gameObject().name(), c.loaded) << c.stored;
        const auto& pending = MainController::Instance->error_log->new_logs();
        // Only pending lines are searched, and only for part of the text, so the rest of the
        // wording may change.
        const bool logged = std::any_of(pending.begin(), pending.end(),
                                        [](const auto& line) { return line.find("unknown colour scheme") != std::string::npos; });
        EXPECT_EQ(logged, c.logged) << c.stored;
        if (c.stored == 1) {
            const PopupController& popups = *PopupController::Instance;
            EXPECT_EQ(popups.popup_header_bg->sprite, popups.spr_header_bg_filled);  // "Dark" names the filled style
            // The screens' own painters ran: the menu's buttons and the reveal's stars panel.
            const auto* look = MenuController::Instance->menu_button_arena->GetComponent<MenuButtonNew>();
            ASSERT_TRUE(look && look->bg);
            EXPECT_EQ(look->bg->color, control.curr_scheme->menu_button_col);
            EXPECT_EQ(BreedControl::Instance->animal_animation_commands->stars_bg->color,
                      control.curr_scheme->stars_area_bg);
        }
    }
}

TEST_F(ColorsTest, ASchemeThatCannotLoadIsReplacedByTheBuiltInOne) {
    StartUp();
    ColorSchemeControl& control = *ColorSchemeControl::Instance;
    // Index 0 is the scheme in use when nothing is stored, so the next load asks for a name that
    // does not exist.
    control.color_schemes[0] = "No Such Scheme";
    control.LoadColorScheme();
    ASSERT_TRUE(control.curr_scheme);
    EXPECT_EQ(control.curr_scheme->gameObject().name(), "Built-in Colour Scheme");
    EXPECT_TRUE(testing::GameWorld::ErrorLogged("CANNOT LOCATE COLOR SCHEME TEMPLATE (No Such Scheme)"));
    EXPECT_TRUE(testing::GameWorld::ErrorLogged("using the built-in scheme"));
    // The built-in scheme has the default member values of ColorSchemeTemplate; one field stands
    // for the others here.
    EXPECT_EQ(ColorSchemeControl::Current().button_selected, ColorSchemeTemplate().button_selected);
}

TEST(ColorUtils, MatchDarknessKeepsHueAndAlphaAndTakesTheReferenceLuminance) {
    const Color reference{0.3f, 0.24f, 0.51f, 0.2f};
    // Luminance is computed from linear values, so the gamma-encoded colour is converted first.
    // Skipping linear() would give a different number.
    const float l_ref = ColorUtils::ComputeLuminance(ColorUtils::ToVector3(reference.linear()));
    // Black becomes the grey of the reference's luminance, with black's alpha.
    ExpectColorNear(ColorUtils::MatchDarkness({0, 0, 0, 1}, reference), Color(l_ref, l_ref, l_ref, 1).gamma());
    // A colour against itself comes back; the input's alpha stays whatever the reference has.
    const Color teal{0.1f, 0.7f, 0.6f, 0.5f};
    // The reference differs from the input only in alpha, 1 against 0.5, so a result that took the
    // reference's alpha would fail here.
    ExpectColorNear(ColorUtils::MatchDarkness(teal, Color(teal.r, teal.g, teal.b, 1)), teal);
    const Color matched = ColorUtils::MatchDarkness(teal, reference);
    EXPECT_NEAR(ColorUtils::ComputeLuminance(ColorUtils::ToVector3(matched.linear())), l_ref, 1e-5);
    EXPECT_FLOAT_EQ(matched.a, 0.5f);
    const Color linear_in = teal.linear();
    const Color linear_out = matched.linear();
    // Keeping the hue means scaling the linear channels by one common factor, which leaves the
    // ratio of green to red as it was. In gamma space the ratio would not be the measure.
    EXPECT_NEAR(linear_out.g / linear_out.r, linear_in.g / linear_in.r, 1e-3);
}

TEST(GradientBlend, LerpTakesEveryKeyTimeOfBothGradients) {
    const Gradient a = TwoColors({1, 0, 0, 1}, {0, 0, 1, 1});
    const Gradient b = TwoColors({0, 1, 0, 1}, {1, 1, 1, 1});
    const Gradient half = GradientController::Lerp(a, b, 0.5f);
    // Both gradients have keys at 0 and 1; shared times are merged, so two keys remain instead of
    // four.
    EXPECT_EQ(half.color_keys().size(), 2u);
    // Halfway between red and green at the bottom, and between blue and white at the top: (0 + 1)
    // / 2 = 0.5 for red and green, while blue stays 1.
    ExpectColorNear(half.Evaluate(0), {0.5f, 0.5f, 0, 1});
    ExpectColorNear(half.Evaluate(1), {0.5f, 0.5f, 1, 1});
    // A third key time gives a third key; t is clamped.
    const Gradient three = GradientController::GetGradientFromColors({1, 0, 0, 1}, {0, 0, 1, 1});
    const Gradient blended = GradientController::Lerp(a, three, 0.25f);
    ASSERT_EQ(blended.color_keys().size(), 3u);
    EXPECT_FLOAT_EQ(blended.color_keys()[1].time, 0.7f);
    // A t of 7 counts as 1, so the result is the second gradient itself, checked at a position
    // between its keys.
    ExpectColorNear(GradientController::Lerp(a, b, 7).Evaluate(0.3f), b.Evaluate(0.3f));
}

TEST(GradientBlend, ColoursMakeTheMenuStyleGradientAndTexturesSampleIt) {
    const Color bottom{0.2f, 0.8f, 0.4f, 1};
    const Color top{0.9f, 0.5f, 0.1f, 1};
    const Gradient gradient = GradientController::GetGradientFromColors(bottom, top);
    ASSERT_EQ(gradient.color_keys().size(), 2u);
    EXPECT_EQ(gradient.color_keys()[0].color, bottom);
    // The bottom colour is taken as given, while the top one is first brought to the luminance of
    // a fixed reference colour. Passing the two in the other order would therefore give another
    // gradient.
    ExpectColorNear(gradient.color_keys()[1].color,
                    ColorUtils::MatchDarkness(top, Color::FromColor32({76, 61, 130, 255})));
    EXPECT_FLOAT_EQ(gradient.color_keys()[1].time, 0.7f);

    const auto texture = GradientController::RenderGradientTexture(gradient);
    ASSERT_EQ(texture->width(), 128);
    ASSERT_EQ(texture->height(), 1);
    EXPECT_EQ(texture->wrap_mode, engine::TextureWrapMode::Clamp);
    // Pixel i samples position i / 127, so the first and last of the 128 pixels fall exactly on 0
    // and 1. The float divisor avoids integer division, which would give 0 for pixel 40.
    for (int i : {0, 40, 127}) EXPECT_EQ(texture->GetPixel32(i, 0), gradient.Evaluate(i / 127.0f).ToColor32()) << i;
}

TEST_F(ColorsTest, TransitionsBlendFromWhatWasLastDrawn) {
    StartUp();
    GradientController& gradients = *GradientController::Instance;
    // A transition still running from start-up would go on changing _Lerp and the textures under
    // the checks below.
    game.world().StepSeconds(1.5);  // the menu transition of start-up is over
    // Flat gradients make the position passed to Evaluate irrelevant, so a check sees only how far
    // a blend has come.
    const Gradient red = TwoColors({1, 0, 0, 1}, {1, 0, 0, 1});
    const Gradient blue = TwoColors({0, 0, 1, 1}, {0, 0, 1, 1});
    const Gradient green = TwoColors({0, 1, 0, 1}, {0, 1, 0, 1});

    gradients.InstantAssignGradient(red);
    EXPECT_FLOAT_EQ(Background().GetFloat("_Lerp"), 1);
    // With the same texture on both sides the background shows red whatever _Lerp is.
    EXPECT_EQ(Background().GetTexture("_GradientTexA"), Background().GetTexture("_GradientTexB"));

    // Two starts before any fixed step: the second begins at the first's target.
    gradients.SetTargetGradient(blue, 1, true);
    gradients.SetTargetGradient(green, 1, true);
    // Nothing of the first transition has been drawn yet, but the second still starts from blue,
    // not from the red on screen.
    ExpectColorNear(gradients.animated_gradient_A.Evaluate(0.5f), {0, 0, 1, 1});
    EXPECT_FLOAT_EQ(Background().GetFloat("_Lerp"), 0);

    // Halfway through, a new target starts from the half blend on screen.
    game.world().StepSeconds(0.5);
    const float drawn = gradients.last_draw_gradient_percentage;
    EXPECT_NEAR(drawn, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(Background().GetFloat("_Lerp"), drawn);
    gradients.SetTargetGradient(red, 1, true);
    ExpectColorNear(gradients.animated_gradient_A.Evaluate(0), {0, 1 - drawn, drawn, 1}, 1e-5f);
    // 1.05 s is just past the one-second length, so the transition has ended, the animation flag
    // is off and _Lerp rests at 1.
    game.world().StepSeconds(1.05);
    EXPECT_FALSE(gradients.animate_gradient_now);
    EXPECT_FLOAT_EQ(Background().GetFloat("_Lerp"), 1);

    // Too short a length runs 0.01 s: the next fixed step ends it.
    gradients.SetTargetGradient(blue, 0.005f, true);
    // 0.005 is raised to the shortest length, 0.01.
    EXPECT_FLOAT_EQ(gradients.gradientTransitionDuration, 0.01f);
    game.world().StepSeconds(0.04);
    EXPECT_FALSE(gradients.animate_gradient_now);
    EXPECT_FLOAT_EQ(Background().GetFloat("_Lerp"), 1);
}

TEST_F(ColorsTest, TheFuseCycleAlternatesUntilATransitionCancelsIt) {
    StartUp();
    GradientController& gradients = *GradientController::Instance;
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    gradients.CycleFuseGradient();
    // The B side is the target of the running transition, so it tells which half of the cycle is
    // on.
    EXPECT_EQ(gradients.animated_gradient_B, scheme.fuse_gradient);
    // The cycle turns about every 0.4 s. The checks come at about 0.42, 0.82 and 1.24 s, shortly
    // after each turn.
    game.world().StepSeconds(0.42);
    EXPECT_EQ(gradients.animated_gradient_B, scheme.fuse_gradient2);
    game.world().StepSeconds(0.4);
    EXPECT_EQ(gradients.animated_gradient_B, scheme.fuse_gradient);
    // A transition that leaves the cycle running is replaced at its next turn.
    gradients.SetTargetGradient(scheme.dad_gradient, 1, false);
    game.world().StepSeconds(0.42);
    EXPECT_EQ(gradients.animated_gradient_B, scheme.fuse_gradient2);
    gradients.SetTargetGradientMom(1);
    // 1.2 s would cover several more turns, so a cycle still alive would have replaced the mom
    // gradient by now.
    game.world().StepSeconds(1.2);
    EXPECT_FALSE(gradients.cycle_fuse_gradient_routine.running());
    EXPECT_EQ(gradients.animated_gradient_B, scheme.mom_gradient);
}

TEST_F(ColorsTest, TheMenuGradientComesFromTheFirstClipsColours) {
    StartUp();
    GradientController& gradients = *GradientController::Instance;
    gradients.SetTargetGradientMenu();
    // The expected value is built by the same function from the two colour texts, so this checks
    // which colours are used, not how the gradient is made.
    EXPECT_EQ(gradients.animated_gradient_B,
              GradientController::GetGradientFromColors(*engine::ParseHtmlColor("#3FA9F5"), *engine::ParseHtmlColor("#8E44AD")));
    EXPECT_FALSE(testing::GameWorld::ErrorLogged("Expected exactly two colors"));
}

TEST(TwoColors, ParsesAPairAndRefusesAnythingElse) {
    Color a, b;
    ASSERT_TRUE(ColorUtils::LoadTwoColors("#FF0000,blue", a, b));
    EXPECT_EQ(a, Color(1, 0, 0, 1));
    EXPECT_EQ(b, Color(0, 0, 1, 1));
    const auto message = [](const std::string& line) {
        // Both start out white so that a partial result shows: in "#FF0000,nope" the first colour
        // is valid, yet it must not be written.
        Color x = Color::white(), y = Color::white();
        const engine::Status loaded = ColorUtils::LoadTwoColors(line, x, y);
        EXPECT_EQ(x, Color::white()) << "a refused pair leaves the colours: " << line;
        EXPECT_EQ(y, Color::white()) << "a refused pair leaves the colours: " << line;
        // An accepted pair gives an empty string, so a text wrongly accepted fails the message
        // comparison.
        return loaded ? std::string() : loaded.error().message;
    };
    EXPECT_EQ(message("#FF0000"), "Expected exactly two colors separated by a comma, got 1 parts. Full string=#FF0000");
    // The first 61 characters end right after "parts"; the rest, which repeats the full input, is
    // left out of the comparison.
    EXPECT_EQ(message("#FF0000,#00FF00,#0000FF").substr(0, 61), "Expected exactly two colors separated by a comma, got 3 parts");
    EXPECT_EQ(message("#FF0000,nope"), "Invalid HTML color string: 'nope'");
}

}  // namespace
}  // namespace zorbel
