#pragma once
// The registry of windows: every screen part is a stored template copied into
// the scene under its own name when a screen needs it and destroyed when the
// screen is left. Also routes button-call texts to one of the controllers.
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
    // One of the ten controllers that button calls may reach, or null.
    engine::Component* GetComponentByName(const std::string& component_name);

    static void Reflect(engine::TypeBuilder<WindowControl>& type);

private:
    void Place(engine::GameObject& window, window_positioning positioning);
};

}  // namespace zorbel
