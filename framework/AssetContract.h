#pragma once
// What the game's code looks up by name in the shipped pack, stated beside
// the code that looks it up: the windows it creates and the children it finds
// in them, the scene references it reads, the objects it reaches with the
// children, components and clips it expects there, the messages it sends and
// the assets it loads by key. Each screen registers one list with
// ZORBEL_ASSET_CONTRACT; the contract test starts the shipped game and checks
// every list against the shipped scenes, templates and clips, so a renamed
// child, an unset reference or a missing clip fails a test instead of a
// player's screen.
//
//     ZORBEL_ASSET_CONTRACT(CombiningScreen) {
//         const BreedControl& breed = *BreedControl::Instance;
//         contract.Reference("BreedControl.bg_circle", breed.bg_circle);
//         contract.Object("the dad picture", breed.breed_dad_graphic_.get(), {.clips = {"Animal Graphic - Initial Appear"}});
//         contract.Window("Breed - Next w back", {.children = {{"Next Button/Text", "Text"}}});
//     }
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace zorbel {

class AssetContract {
public:
    // A child found by its path below an object, and the component the code takes from it ("" for none).
    struct Child {
        std::string path;
        std::string component;
    };
    // What the code expects of one object.
    struct Lookups {
        std::vector<Child> children;
        std::vector<std::string> components;  // on the object itself
        std::vector<std::string> clips;       // played by name on its Animation
        std::vector<std::string> messages;    // sent to it by name, without an argument
    };
    struct ReferenceUse {
        std::string what;
        bool set = false;
    };
    struct WindowUse {
        std::string name;
        Lookups lookups;
    };
    struct ObjectUse {
        std::string what;
        engine::Ref<engine::GameObject> object;
        Lookups lookups;
    };

    // A reference the code reads: the scene must set it.
    template <class T>
    void Reference(std::string what, const engine::Ref<T>& reference) {
        references_.push_back({std::move(what), reference.alive()});
    }
    template <class T>
    void Reference(std::string what, const std::shared_ptr<T>& asset) {
        references_.push_back({std::move(what), asset != nullptr});
    }
    // A window the code creates from its template, with what it looks up in it.
    void Window(std::string name, Lookups lookups = {}) { windows_.push_back({std::move(name), std::move(lookups)}); }
    // An object the code reaches (through a reference, a template, a parent).
    void Object(std::string what, engine::GameObject* object, Lookups lookups = {});
    // An asset the code loads by its key.
    void Asset(std::string key) { assets_.push_back(std::move(key)); }

    const std::vector<ReferenceUse>& references() const { return references_; }
    const std::vector<WindowUse>& windows() const { return windows_; }
    const std::vector<ObjectUse>& objects() const { return objects_; }
    const std::vector<std::string>& assets() const { return assets_; }

    // The registered lists: each runs in a started game and fills a contract.
    using List = void (*)(AssetContract&);
    struct Registered {
        std::string_view owner;
        List list;
    };
    static bool Register(std::string_view owner, List list);
    static const std::vector<Registered>& All();

private:
    std::vector<ReferenceUse> references_;
    std::vector<WindowUse> windows_;
    std::vector<ObjectUse> objects_;
    std::vector<std::string> assets_;
};

}  // namespace zorbel

// Declares and registers a screen's list; the body fills `contract`.
#define ZORBEL_ASSET_CONTRACT(owner)                                                                              \
    static void owner##AssetContract(::zorbel::AssetContract& contract);                                         \
    [[maybe_unused]] static const bool owner##AssetContractRegistered =                                          \
        ::zorbel::AssetContract::Register(#owner, &owner##AssetContract);                                        \
    static void owner##AssetContract([[maybe_unused]] ::zorbel::AssetContract& contract)
