// Types by name, fields set by name (as scenes, templates and clips do) and
// methods called by name (as SendMessage and button calls do).
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Writes each call down as text with the argument it received, so a test can tell which overload
// of a message arrived and how often. The methods cover the argument kinds: none, integer, bool,
// float and string.
class Controller : public Component {
    ENGINE_COMPONENT(Controller, Component)
    std::vector<std::string> calls;
    void Init() { calls.push_back("Init()"); }
    void PressStar(int32_t stars) { calls.push_back("PressStar(" + std::to_string(stars) + ")"); }
    void SetMuted(bool muted) { calls.push_back(std::string("SetMuted(") + (muted ? "true" : "false") + ")"); }
    void SetVolume(float volume) { calls.push_back("SetVolume(" + std::to_string(volume) + ")"); }
    void PressSortBy(const std::string& key) { calls.push_back("PressSortBy(" + key + ")"); }
    // Returns a value, unlike the others, to show that a method found by name need not be void.
    bool Report() { calls.push_back("Report()"); return true; }

    static void Reflect(TypeBuilder<Controller>& type) {
        // SendMessage, Invoke and FindMethod match these strings, so a method left out here cannot
        // be reached by name even though it is public.
        type.Method("Init", &Controller::Init)
            .Method("PressStar", &Controller::PressStar)
            .Method("SetMuted", &Controller::SetMuted)
            .Method("SetVolume", &Controller::SetVolume)
            .Method("PressSortBy", &Controller::PressSortBy)
            .Method("Report", &Controller::Report);
    }
};

// A second component sharing one method name, as the hub's controllers do.
class Menu : public Controller {
    // Registers only its own fields. The methods come from Controller's registration through the
    // base type named in the macro, which is why messages reach a Menu as well.
    ENGINE_COMPONENT(Menu, Controller)
    float width_percent = 0;
    bool highlighted = false;
    glm::vec2 size{0, 0};
    Ref<GameObject> icon;
    Ref<Controller> owner;
    std::vector<int> steps;
    std::shared_ptr<const std::string> picture;

    static void Reflect(TypeBuilder<Menu>& type) {
        type.Field("width_percent", &Menu::width_percent)
            .Field("highlighted", &Menu::highlighted)
            .Field("size", &Menu::size)
            .Field("icon", &Menu::icon)
            .Field("owner", &Menu::owner)
            .Field("steps", &Menu::steps)
            .Field("picture", &Menu::picture);
    }
};

// Shares the name Init with Controller, so one message reaches both and the first receiver can
// destroy the second while the message is still being delivered.
class Destroyer : public Component {
    ENGINE_COMPONENT(Destroyer, Component)
    Ref<Component> victim;
    void Init() { Destroy(victim); }
    static void Reflect(TypeBuilder<Destroyer>& type) { type.Method("Init", &Destroyer::Init); }
};

// These two are looked up by string below; the other components are reached through their C++
// types.
ENGINE_REGISTER_COMPONENT(Controller)
ENGINE_REGISTER_COMPONENT(Menu)

// Per-frame hooks declared where the registry cannot see them directly.
class PrivateTicker : public Component {
    ENGINE_COMPONENT(PrivateTicker, Component)
public:
    int ticks = 0;

private:
    // Being private, this cannot be named from outside the class, yet the hook must be detected
    // and run each frame.
    void Update() override { ++ticks; }
};

class InheritedTicker : public PrivateTicker {  // the override is private to its base
    ENGINE_COMPONENT(InheritedTicker, PrivateTicker)
};

class LateMixin : public Component {  // not a registered type
public:
    int lates = 0;

protected:
    void LateUpdate() override { ++lates; }
};

// The macro names Component as the base and passes over LateMixin, which has no type information
// of its own. The inherited LateUpdate must be noticed all the same.
class MixedIn : public LateMixin {
    ENGINE_COMPONENT(MixedIn, Component)
};

using ReflectionTest = testing::WorldTest;

TEST_F(ReflectionTest, SendMessageRunsEveryComponentWithTheMethodForTheArgumentType) {
    GameObject& hub = GameObject::Create("Hub");
    Controller& controller = hub.AddComponent<Controller>();
    Menu& menu = hub.AddComponent<Menu>();

    struct Case {
        const char* method;
        MessageArg arg;
        int receivers;
        const char* call;
    };
    // An empty argument selects the methods without a parameter. Both components receive each
    // matching message, hence 2. std::to_string prints a float with six decimals, so 0.5 is
    // recorded as 0.500000.
    const Case cases[] = {
        {"Init", {}, 2, "Init()"},
        {"PressStar", int32_t{5}, 2, "PressStar(5)"},
        {"SetMuted", true, 2, "SetMuted(true)"},
        {"SetVolume", 0.5f, 2, "SetVolume(0.500000)"},
        {"PressSortBy", std::string("most_stars"), 2, "PressSortBy(most_stars)"},
        {"Report", {}, 2, "Report()"},
        {"PressStar", std::string("5"), 0, nullptr},  // the argument type is part of the match
        {"Missing", {}, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Calls and log are emptied for each case, so a leftover from the one before cannot
        // satisfy the checks.
        controller.calls.clear();
        menu.calls.clear();
        world.log().Clear();
        EXPECT_EQ(hub.SendMessage(c.method, c.arg), c.receivers) << c.method;
        if (c.call) {
            EXPECT_EQ(controller.calls, std::vector<std::string>{c.call});
            EXPECT_EQ(menu.calls, std::vector<std::string>{c.call});
        } else {
            EXPECT_TRUE(controller.calls.empty() && menu.calls.empty());
            EXPECT_TRUE(world.log().Contains(LogLevel::Error, "has a method " + std::string(c.method))) << c.method;
        }
    }
}

TEST_F(ReflectionTest, AReceiverDestroyedByAnEarlierOneIsSkipped) {
    GameObject& hub = GameObject::Create("Hub");
    Destroyer& destroyer = hub.AddComponent<Destroyer>();
    Controller& victim = hub.AddComponent<Controller>();
    destroyer.victim = Ref<Component>(victim);
    // The Destroyer was added first and so runs first. The count of 1 shows that a skipped
    // receiver is not counted.
    EXPECT_EQ(hub.SendMessage("Init"), 1);
    EXPECT_TRUE(victim.calls.empty());
}

TEST_F(ReflectionTest, ATimedCallRunsTheMethodByNameAfterItsDelay) {
    Controller& controller = GameObject::Create("Adverts").AddComponent<Controller>();
    controller.Invoke("Init", 0.5f);
    controller.Invoke("Report", 0.25f);
    EXPECT_TRUE(controller.IsInvoking("Init"));
    controller.CancelInvoke("Report");
    EXPECT_FALSE(controller.IsInvoking("Report"));
    // At 60 frames a second, 29 steps are about 0.483 s, just short of the half second, and the
    // next step reaches it. The cancelled Report would have been due after 15 steps, so an empty
    // list here also shows that cancelling worked.
    world.Step(29);
    EXPECT_TRUE(controller.calls.empty());
    world.Step();
    EXPECT_EQ(controller.calls, std::vector<std::string>{"Init()"});
    EXPECT_FALSE(controller.IsInvoking("Init"));
}

TEST_F(ReflectionTest, ComponentsAreFoundByTypeOrBaseAndGetTheHooksTheyDeclareAnywhere) {
    GameObject& object = GameObject::Create("Hub");
    Menu& menu = object.AddComponent<Menu>();
    InheritedTicker& ticker = object.AddComponent<InheritedTicker>();
    MixedIn& mixed = object.AddComponent<MixedIn>();
    EXPECT_EQ(object.GetComponent<Controller>(), &menu);
    EXPECT_EQ(object.GetComponent<PrivateTicker>(), &ticker);
    EXPECT_EQ(object.GetComponent<LateMixin>(), &mixed);  // by the language's cast
    EXPECT_EQ(object.GetComponent<Destroyer>(), nullptr);
    EXPECT_EQ(object.GetComponents<Component>().size(), 4u);  // the Transform too
    EXPECT_FALSE(Menu::StaticType().IsA(PrivateTicker::StaticType()));

    world.Step(2);
    EXPECT_EQ(ticker.ticks, 2);
    EXPECT_EQ(mixed.lates, 2);

    auto hooks = [](const TypeInfo& type) {
        uint32_t found = 0;
        // Gathers the hooks into one mask, so comparing it with a single bit also proves the other
        // hooks absent.
        for (FrameHook hook : {kHookStart, kHookFixedUpdate, kHookUpdate, kHookLateUpdate, kHookRectChange}) {
            if (type.HasHook(hook)) found |= hook;
        }
        return found;
    };
    // A type without a hook is left out of that hook's pass, so it costs nothing per frame.
    EXPECT_EQ(hooks(Menu::StaticType()), 0u);
    EXPECT_EQ(hooks(InheritedTicker::StaticType()), uint32_t{kHookUpdate});
    EXPECT_EQ(hooks(MixedIn::StaticType()), uint32_t{kHookLateUpdate});
}

TEST_F(ReflectionTest, TypesAndFieldsByNameForScenesTemplatesAndClips) {
    const TypeInfo* type = TypeRegistry::Find("Menu");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsA(Controller::StaticType()));
    EXPECT_TRUE(type->FindMethod("PressStar", ArgKind::Int));  // inherited

    GameObject& root = GameObject::Create("Popup");
    GameObject& icon = GameObject::Create("Icon", &root);
    // Creation by name returns a general component pointer; the cast checks that a real Menu was
    // built.
    auto* menu = dynamic_cast<Menu*>(root.AddComponent("Menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(root.GetComponent("Controller"), menu);
    EXPECT_EQ(root.AddComponent("NoSuchType"), nullptr);

    // The loader's resolver turns {"object": path} into an object.
    ReferenceResolver resolver = [&](const nlohmann::json& ref) -> Result<Object*> {
        // Paths are looked up from the popup's root. A reference with a "component" key yields
        // that component, one without it the object itself.
        GameObject* found = root.Find(ref.at("object").get<std::string>());
        if (!found) return Error{"no object " + ref.dump()};
        if (ref.contains("component")) return static_cast<Object*>(found->GetComponent(ref["component"].get<std::string>()));
        return static_cast<Object*>(found);
    };
    // And the asset resolver {"asset": key} into a loaded asset of the field's type.
    auto picture = std::make_shared<const std::string>("star pixels");
    // The field passes the type it wants, so an asset of another type is refused before its type
    // is erased. The casts drop const only to fit the shared_ptr<void> return type; ownership
    // stays shared.
    AssetResolver assets = [&](const nlohmann::json& ref, std::type_index wanted) -> Result<std::shared_ptr<void>> {
        if (ref.value("asset", "") != "Assets/Star.png" || wanted != typeid(const std::string)) return Error{"no such asset"};
        return std::const_pointer_cast<void>(std::static_pointer_cast<const void>(picture));
    };
    const FieldResolvers resolvers{resolver, assets};
    // One value for each registered field. A null is accepted for a reference, and the vector
    // takes an array of two numbers.
    const nlohmann::json good = nlohmann::json::parse(R"({
        "width_percent": 0.25, "highlighted": true, "size": [90, 75], "steps": [1, 2, 3],
        "icon": {"object": "Icon"}, "owner": null, "picture": {"asset": "Assets/Star.png"}})");
    for (auto& [name, value] : good.items()) {
        const FieldInfo* field = type->FindField(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_TRUE(field->SetFromJson(*menu, value, resolvers).ok()) << name;
    }
    // Compares pointers, not text: the field must share the loaded asset instead of holding a
    // copy.
    EXPECT_EQ(menu->picture, picture);
    EXPECT_EQ(menu->width_percent, 0.25f);
    EXPECT_TRUE(menu->highlighted);
    EXPECT_EQ(menu->size, glm::vec2(90, 75));
    EXPECT_EQ(menu->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(menu->icon.get(), &icon);

    struct Bad {
        const char* field;
        const char* json;
    };
    // Nothing is converted loosely: 1 is not a bool, and one number does not fill a two-part
    // vector. For "owner" the resolver does find Icon, but a GameObject is not a Controller, so
    // the field itself must refuse it.
    for (Bad bad : {Bad{"width_percent", R"("wide")"}, Bad{"highlighted", "1"}, Bad{"size", "[1]"},
                    Bad{"icon", R"({"object": "Missing"})"}, Bad{"owner", R"({"object": "Icon"})"},
                    Bad{"picture", R"({"asset": "Assets/Missing.png"})"}}) {
        EXPECT_FALSE(type->FindField(bad.field)->SetFromJson(*menu, nlohmann::json::parse(bad.json), resolvers).ok()) << bad.field;
    }
    EXPECT_EQ(menu->width_percent, 0.25f);  // a failed set changes nothing
    EXPECT_EQ(menu->picture, picture);

    // Clips animate floats and bools by name; a wrong type is refused.
    const FieldInfo* width = type->FindField("width_percent");
    EXPECT_TRUE(width->Set(*menu, 0.75f));
    // In C++ true would convert to 1.0, so the refusal has to come from comparing the types, and
    // 0.75 must survive it.
    EXPECT_FALSE(width->Set(*menu, true));
    EXPECT_EQ(width->Get<float>(*menu), 0.75f);
    EXPECT_EQ(width->kind, FieldKind::Float);
    EXPECT_EQ(type->FindField("highlighted")->kind, FieldKind::Bool);
}

}  // namespace
}  // namespace engine
