#pragma once
// The registry of windows: every screen part is a stored template copied into
// the scene under its own name when a screen needs it and destroyed when the
// screen is left. Also routes button-call texts to the controllers that
// registered themselves for it (ZORBEL_CALLABLE_CONTROLLER below).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <map>
#include <string>
#include <string_view>

namespace zorbel {

class WindowControl : public engine::Component {
    ENGINE_COMPONENT(WindowControl, engine::Component)

public:
    static inline thread_local engine::Ref<WindowControl> Instance;

    // Where CreateWindow puts a new window.
    enum class window_positioning {
        undefined = 0,               // where the copy is made (the scene root)
        no_parent = 1,               // detached to the scene root
        right_before_popup = 2,      // under the canvas, just below the popup
        within_animal_graphics = 3,  // in the creature picture area
        within_popup = 4,            // popup content
        main_camera = 5,             // under the main camera
    };

    // Scene references.
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> popup_obj;
    engine::Ref<engine::GameObject> animal_graphics_obj;
    engine::Ref<engine::GameObject> popup_folder;
    engine::Ref<engine::GameObject> main_camera;

    // Names are exact and case-sensitive.
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> instantiated_windows;
    std::map<std::string, engine::Ref<engine::Component>, std::less<>> quick_fn_lookup;

    // Creates the named window unless a live one exists (which stays as it is).
    void CreateWindow(const std::string& window_name, window_positioning positioning);
    // The registered window, which may have been destroyed from outside
    // (test it before use); a dead handle when the name is not registered.
    engine::Ref<engine::GameObject> GetWindow(std::string_view window_name) const;
    void DestroyWindow(std::string_view window_name);

    // Calls `function_name` on the object of the named controller.
    void TriggerFunction(const std::string& component_name, const std::string& function_name);
    void TriggerFunction(const std::string& component_name, const std::string& function_name,
                         const engine::MessageArg& param);
    // A registered controller's live component, or null.
    engine::Component* GetComponentByName(const std::string& component_name);

    static void Reflect(engine::TypeBuilder<WindowControl>& type);

private:
    void Place(engine::GameObject& window, window_positioning positioning);
};

// The live component of a controller that button calls may name (its Instance).
using CurrentController = engine::Component* (*)();
// Done at start-up by ZORBEL_CALLABLE_CONTROLLER; the name is the type's own.
bool RegisterCallableController(std::string_view name, CurrentController current);

}  // namespace zorbel

// In the .cpp of a controller that button-call texts ("MenuController.PressX()")
// may reach, outside any namespace. It is looked up through its Instance at the
// moment of each call, so a controller that comes and goes (a battle's) is
// reached only while it is there.
#define ZORBEL_CALLABLE_CONTROLLER(Type)                                                                    \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_callable_, __LINE__) =                          \
        ::zorbel::RegisterCallableController(Type::StaticType().name(),                                     \
                                             []() -> ::engine::Component* { return Type::Instance.get(); }); \
    }
