// The shipped pack against the code: every scene, template and clip loads,
// every screen finds what its code looks up by name (the lists registered with
// ZORBEL_ASSET_CONTRACT), and every button call in the scene and the
// templates reaches a method.
#include "engine/animation/Animation.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/AssetContract.h"
#include "framework/ButtonCallText.h"
#include "framework/WindowControl.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbel {
namespace {

using testing::GameWorld;

bool EndsWith(const std::string& text, std::string_view suffix) { return text.ends_with(suffix); }

// Dereferences the current store directly, so it may only be called once the fixture has started
// the game.
engine::AssetStore& Store() { return *engine::AssetStore::Current(); }

// Records a failed load as a test failure and returns null, so callers only have to skip that
// template and can go on to the next. It uses EXPECT because a gtest ASSERT cannot be used in a
// function that returns a value.
std::shared_ptr<const engine::ObjectTemplate> LoadTemplate(const std::string& key) {
    auto loaded = Store().LoadNow<engine::ObjectTemplate>(key);
    EXPECT_TRUE(loaded) << key << ": " << (loaded ? "" : loaded.error().message);
    return loaded ? *loaded : nullptr;
}

// What `owner` expects of `object` (`what` names it in failures).
void CheckLookups(const std::string& owner, const std::string& what, const engine::GameObject& object,
                  const AssetContract::Lookups& lookups) {
    const std::string where = owner + ": " + what;
    for (const auto& child : lookups.children) {
        const engine::GameObject* found = object.Find(child.path);
        EXPECT_NE(found, nullptr) << where << " has no child " << child.path;
        // An empty component name means that the child's presence is enough. The null test also
        // keeps a missing child from being dereferenced after its failure is recorded.
        if (found && !child.component.empty()) {
            EXPECT_NE(found->GetComponent(child.component), nullptr) << where << ": " << child.path << " has no " << child.component;
        }
    }
    for (const auto& component : lookups.components) {
        EXPECT_NE(object.GetComponent(component), nullptr) << where << " has no " << component;
    }
    if (!lookups.clips.empty()) {
        const auto* animation = object.GetComponent<engine::Animation>();
        // An Animation is required only when clips are listed. This ASSERT leaves the function, so
        // the messages of an object without one are not checked in that run.
        ASSERT_NE(animation, nullptr) << where << " has no Animation";
        for (const auto& clip : lookups.clips) {
            // Each problem text becomes a failure of its own, so one run lists everything wrong
            // with a clip; an empty list passes.
            for (const auto& problem : animation->ClipProblems(clip)) ADD_FAILURE() << where << ", clip " << clip << ": " << problem;
        }
    }
    for (const auto& message : lookups.messages) {
        // The receiver must accept the message without an argument; a method of that name that
        // needs one does not count.
        EXPECT_TRUE(object.HasReceiver(message, engine::ArgKind::None)) << where << " receives no " << message;
    }
}

// A started game, so that every list can reach the hub and its controllers.
class ShippedPack : public ::testing::Test {
protected:
    GameWorld game;
    void SetUp() override { ASSERT_TRUE(game.StartUp()); }

    std::vector<std::string> KeysEndingWith(std::string_view suffix) const {
        std::vector<std::string> keys;
        for (const auto& key : Store().catalog().Keys()) {
            if (EndsWith(key, suffix)) keys.push_back(key);
        }
        return keys;
    }
};

TEST_F(ShippedPack, EveryTemplateAndClipLoadsAndTheBootSceneToo) {
    const auto templates = KeysEndingWith(".template");
    // Without this check an empty catalogue would pass, since the loop below would have nothing to
    // load.
    EXPECT_FALSE(templates.empty());
    for (const auto& key : templates) LoadTemplate(key);
    for (const auto& key : KeysEndingWith(".clip.json")) {
        auto clip = Store().LoadNow<engine::AnimationClip>(key);
        EXPECT_TRUE(clip) << key << ": " << (clip ? "" : clip.error().message);
    }
    EXPECT_TRUE(game.world().scenes().LoadScene("Boot"));
}

TEST_F(ShippedPack, EveryScreenFindsWhatItsCodeLooksUp) {
    ASSERT_FALSE(AssetContract::All().empty());
    for (const auto& [owner, list] : AssetContract::All()) {
        AssetContract contract;
        // Each registered list is a function that fills a new contract, so one owner's
        // expectations never mix with another's. It runs here, after start-up, because the
        // references and objects it collects belong to the running game.
        list(contract);
        const std::string who(owner);
        for (const auto& reference : contract.references()) EXPECT_TRUE(reference.set) << who << ": " << reference.what << " is not set";
        for (const auto& window : contract.windows()) {
            // Windows are checked on their templates without being opened: a window named X is
            // looked up as Assets/WindowTemplates/X.template. LoadTemplate has already recorded a
            // failure when nothing comes back.
            const auto loaded = LoadTemplate("Assets/WindowTemplates/" + window.name + ".template");
            if (loaded && loaded->root()) CheckLookups(who, "window \"" + window.name + "\"", *loaded->root(), window.lookups);
        }
        for (const auto& use : contract.objects()) {
            // The object is dereferenced on the next line, so a dead one has to stop the test.
            // Owners later in the list then go unchecked until it is put right.
            ASSERT_TRUE(use.object.alive()) << who << ": " << use.what << " is missing";
            CheckLookups(who, use.what, *use.object, use.lookups);
        }
        // Only the key's presence in the catalogue is checked here; the asset itself is not
        // loaded.
        for (const auto& key : contract.assets()) EXPECT_TRUE(Store().catalog().Contains(key)) << who << ": no asset " << key;
    }
}

// A persistent call reaches a method of its target; a button-call text
// ("Controller.Function(argument)") reaches one on its controller's object.
void CheckButtonCalls(const std::string& where, const engine::GameObject& root) {
    for (const engine::Button* button : root.GetComponentsInChildren<engine::Button>(true)) {
        const std::string at = where + ", button \"" + button->gameObject().name() + "\"";
        // Target i belongs to call i, so the two lists must have equal length before they are
        // indexed together. A failed ASSERT leaves only this function: the rest of this root's
        // buttons are skipped, and the caller goes on to the next root.
        ASSERT_EQ(button->onClickTargets.size(), button->onClickCalls.size()) << at;
        for (size_t i = 0; i < button->onClickCalls.size(); ++i) {
            const engine::ButtonCall& call = button->onClickCalls[i];
            const engine::GameObject* target = button->onClickTargets[i].get();
            ASSERT_NE(target, nullptr) << at << ": call " << call.method << " has no target";
            // The match is on the method's name and the kind of its argument, so a call passing a
            // string to a method that takes a number would fail.
            EXPECT_TRUE(target->HasReceiver(call.method, engine::KindOf(call.argument))) << at << ": nothing receives " << call.method;
            // Other calls are fully checked by now. A TriggerFunction call with a string only
            // names the real destination in its text, so that text has to be parsed and followed
            // to the controller.
            if (call.method != "TriggerFunction" || !std::holds_alternative<std::string>(call.argument)) continue;
            const auto text = ParseButtonCallText(std::get<std::string>(call.argument));
            ASSERT_TRUE(text) << at << ": " << std::get<std::string>(call.argument);
            if (const engine::Component* controller = WindowControl::Instance->GetComponentByName(text->component_name)) {
                EXPECT_TRUE(controller->gameObject().HasReceiver(text->function_name, engine::KindOf(text->param)))
                    << at << ": " << text->component_name << " has no " << text->function_name;
                continue;
            }
            // A controller that exists only on its own screen (the battle's): its type must have the method.
            const engine::TypeInfo* type = engine::TypeRegistry::Find(text->component_name);
            // With no live object to ask, the registered type answers instead. A misspelt
            // controller name also ends up here, and fails because no such type is registered.
            ASSERT_NE(type, nullptr) << at << ": no controller " << text->component_name;
            EXPECT_NE(type->FindMethod(text->function_name, engine::KindOf(text->param)), nullptr)
                << at << ": " << text->component_name << " has no " << text->function_name;
        }
    }
}

TEST_F(ShippedPack, EveryButtonCallReachesAMethod) {
    // Live scene objects and templates are both walked, because the buttons of a template that is
    // not in the scene would otherwise be missed.
    for (engine::GameObject* root : game.world().scenes().AllRootObjects()) CheckButtonCalls("scene object " + root->name(), *root);
    for (const auto& key : KeysEndingWith(".template")) {
        const auto loaded = LoadTemplate(key);
        if (loaded && loaded->root()) CheckButtonCalls(key, *loaded->root());
    }
}

}  // namespace
}  // namespace zorbel
