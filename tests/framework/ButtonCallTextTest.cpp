/*
 * Checks how a button's call text, "Component.Function(argument)", is split into a component name,
 * a function name and a typed argument, first with texts that parse and then with texts that must
 * be refused.
 */
#include "framework/ButtonCallText.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

TEST(ButtonCallText, ParsesTheArgumentIntoItsType) {
    struct Case {
        const char* text;
        engine::MessageArg param;
    };
    // Quotes are dropped wherever they stand, spaces around a number are ignored and leading zeros
    // do not matter. Empty quotes give an empty string, which differs from the monostate of empty
    // brackets.
    const Case cases[] = {
        {"MenuController.PressSettingsCog()", std::monostate{}},
        {"MenuController.PressTab(true)", true},
        {"MenuController.PressTab(false)", false},
        {"PopupController.PressChangeLanguage(\"french\")", std::string("french")},
        {"PopupController.PressChangeLanguage(\"\")", std::string("")},
        {"PopupController.PressChangeLanguage(fr\"en\"ch)", std::string("french")},
        {"RewardsControl.PressPage(007)", int32_t{7}},
        {"RewardsControl.PressPage(-12)", int32_t{-12}},
        {"RewardsControl.PressPage( 3 )", int32_t{3}},
        {"RewardsControl.PressPage(2147483647)", int32_t{2147483647}},
        {"MainController.Press.Twice(1)", int32_t{1}},  // the first "." splits
    };
    for (const auto& c : cases) {
        auto call = ParseButtonCallText(c.text);
        ASSERT_TRUE(call) << c.text;
        EXPECT_EQ(call->param, c.param) << c.text;
    }
    auto call = ParseButtonCallText("MainController.Press.Twice(1)");
    EXPECT_EQ(call->component_name, "MainController");
    EXPECT_EQ(call->function_name, "Press.Twice");
}

TEST(ButtonCallText, RejectsMalformedTexts) {
    // Each of these lacks the dot, a bracket or all of them, and gets the fixed message.
    const char* bad_form[] = {"MenuController.PressSettingsCog", "MenuControllerPress()", "Menu.Press(", "Menu.Press)", ""};
    for (const char* text : bad_form) {
        auto call = ParseButtonCallText(text);
        ASSERT_FALSE(call) << text;
        EXPECT_EQ(call.error().message, "ERROR: BAD FUNCTION FORM") << text;
    }
    // These contain a dot and both brackets, but in the wrong order or around an argument of no
    // known type. Only the refusal is checked, not its message.
    const char* calls_nothing[] = {
        "Menu(x).Press()",          // "(" before "."
        "Menu.Press)x(",            // ")" before "("
        "Menu.Press(True)",         // no boolean, no integer
        "Menu.Press(2147483648)",   // overflows 32 bits
        "Menu.Press(1.5)",
        "Menu.Press(+-1)",
    };
    for (const char* text : calls_nothing) {
        EXPECT_FALSE(ParseButtonCallText(text)) << text;
    }
}

}  // namespace
}  // namespace zorbel
