/*
 * Feeds JSON text to the parsers for object trees and scenes, then checks the tree they return or
 * the message of the error. A description holds a required name and may add an active flag, a rect
 * or a transform, components and children, which are parsed the same way. Nothing here creates
 * game objects.
 */
#include "engine/assets/ObjectDescription.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectDescription, ParsesATreeWithComponentsAndFields) {
    auto popup = engine::ParseObjectDescription(R"({
        "name": "Popup", "rect": {"sizeDelta": [800, 400]},
        "components": [{"type": "CanvasGroup", "alpha": 0.5}],
        "children": [
            {"name": "Header", "active": false, "transform": {"position": [0, 1, 0]},
             "components": [{"type": "Text", "text": "Hi", "target": {"object": "Popup/Body"}}]},
            {"name": "Body"}
        ]})");
    ASSERT_TRUE(popup) << popup.error().message;
    EXPECT_EQ(popup->name, "Popup");
    EXPECT_TRUE(popup->has_rect);
    // The contents of rect or transform both go to layout; has_rect tells which of the two it was.
    EXPECT_EQ(popup->layout["sizeDelta"][0], 800);
    ASSERT_EQ(popup->components.size(), 1u);
    EXPECT_EQ(popup->components[0].type, "CanvasGroup");
    // The type is taken out of the fields, so what remains is just the component's own data.
    EXPECT_EQ(popup->components[0].fields, (nlohmann::json{{"alpha", 0.5}}));
    ASSERT_EQ(popup->children.size(), 2u);
    const auto& header = popup->children[0];
    EXPECT_FALSE(header.active);
    EXPECT_FALSE(header.has_rect);
    // A reference to another object stays as JSON here; its path is not looked up while parsing.
    EXPECT_EQ(header.components[0].fields["target"]["object"], "Popup/Body");
    EXPECT_TRUE(popup->children[1].active);
    // With neither rect nor transform the layout is null, not an empty object.
    EXPECT_TRUE(popup->children[1].layout.is_null());
}

TEST(ObjectDescription, ScenesListTheirTopObjects) {
    auto scene = engine::ParseSceneDescription(R"({"objects": [{"name": "Canvas"}, {"name": "Hub"}]})");
    ASSERT_TRUE(scene) << scene.error().message;
    ASSERT_EQ(scene->size(), 2u);
    EXPECT_EQ((*scene)[1].name, "Hub");
    EXPECT_FALSE(engine::ParseSceneDescription(R"({"name": "Canvas"})"));
}

TEST(ObjectDescription, BadTreesAreErrorsNamingThePlace) {
    // This closes its brackets correctly and is valid JSON, so the 100 levels of children are the
    // one thing wrong with it.
    std::string deep = R"({"name": "n")";
    for (int i = 0; i < 100; ++i) deep += R"(, "children": [{"name": "n")";
    for (int i = 0; i < 100; ++i) deep += "}]";
    deep += "}";
    const std::pair<std::string, std::string> cases[] = {
        {"{\"name\": \"A\",", "not valid JSON"},
        {R"({"active": true})", "without a \"name\""},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"text": "x"}]}]})", "A/B: a component without"},
        {R"({"name": "A", "active": 1})", "\"active\""},
        {R"({"name": "A", "rect": {}, "transform": {}})", "both"},
        {R"({"name": "A", "children": {}})", "not a list"},
        {deep, "nested too deep"},
    };
    for (const auto& [text, message] : cases) {
        auto parsed = engine::ParseObjectDescription(text);
        ASSERT_FALSE(parsed) << text;
        // Only part of the message is matched, but for the nameless component that part includes
        // the path A/B.
        EXPECT_NE(parsed.error().message.find(message), std::string::npos) << parsed.error().message;
    }
}

}  // namespace
