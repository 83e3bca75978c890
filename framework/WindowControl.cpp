/*
 * Creates windows from templates, places them in the scene and keeps them by name, and passes
 * named function calls on to controllers. CreateWindow, GetWindow and DestroyWindow share
 * instantiated_windows, which holds one entry per name. TriggerFunction finds its target through
 * GetComponentByName, which caches what the start-up registry returns. Both maps hold references
 * whose objects may be destroyed elsewhere, so an entry alone doesn't prove that its object lives.
 */
#include "framework/WindowControl.h"

#include "engine/scene/Transform.h"
#include "framework/AssetContract.h"
#include "framework/LogError.h"
#include "framework/ResourceControl.h"

#include <utility>

namespace zorbel {
namespace {

// Filled at start-up, before any World runs; only read afterwards.
std::map<std::string, CurrentController, std::less<>>& CallableControllers() {
    // A function-local static is built on first use, so registrations made during static
    // initialisation in other files can't come before it.
    static std::map<std::string, CurrentController, std::less<>> controllers;
    return controllers;
}

}  // namespace

bool RegisterCallableController(std::string_view name, CurrentController current) {
    // The first registration of a name stays; a second one changes nothing and returns false.
    return CallableControllers().emplace(name, current).second;
}

void WindowControl::Reflect(engine::TypeBuilder<WindowControl>& type) {
    type.Field("canvas", &WindowControl::canvas)
        .Field("popup_obj", &WindowControl::popup_obj)
        .Field("animal_graphics_obj", &WindowControl::animal_graphics_obj)
        .Field("popup_folder", &WindowControl::popup_folder)
        .Field("main_camera", &WindowControl::main_camera);
}

void WindowControl::CreateWindow(const std::string& window_name, window_positioning positioning) {
    // A live window of this name makes the call a no-op, and its positioning is then ignored. A
    // dead entry has to be erased, since the emplace at the end would not replace it.
    if (auto registered = instantiated_windows.find(window_name); registered != instantiated_windows.end()) {
        if (registered->second.alive()) return;
        instantiated_windows.erase(registered);
    }
    auto resources = ResourceControl::Instance.get();
    if (resources == nullptr) {
        LogError("ERROR: window (" + window_name + ") before the asset loader is bound");
        return;
    }
    const auto stored = resources->GetWindowTemplate(window_name);
    engine::GameObject* original = stored->root();
    if (original == nullptr) return;

    engine::GameObject& window = engine::Instantiate(*original);
    window.SetName(window_name);
    // Has to come before the local values are copied, because reparenting with the world placement
    // kept rewrites them.
    Place(window, positioning);

    // Parenting kept the world placement; the window takes its template's local one.
    window.transform().SetLocalPosition(original->transform().localPosition());
    window.transform().SetLocalRotation(original->transform().localRotation());
    window.transform().SetLocalScale(original->transform().localScale());
    if (auto* rect = window.rectTransform(); rect != nullptr && original->rectTransform() != nullptr) {
        const auto& from = *original->rectTransform();
        rect->SetAnchoredPosition(from.anchoredPosition());
        rect->SetOffsetMin(from.offsetMin());
        rect->SetOffsetMax(from.offsetMax());
    }
    instantiated_windows.emplace(window_name, engine::Ref<engine::GameObject>(window));
}

// A missing parent is logged and the window stays where Instantiate put it; CreateWindow still
// registers it.
void WindowControl::Place(engine::GameObject& window, window_positioning positioning) {
    auto parent_under = [&window, this](const engine::Ref<engine::GameObject>& parent, const char* what) {
        if (!parent) {
            LogError(std::string("ERROR: no ") + what + " to place " + window.name());
            return;
        }
        window.SetParent(parent.get(), true);
    };
    switch (positioning) {
        case window_positioning::undefined:
            break;
        case window_positioning::no_parent:
            window.SetParent(nullptr, true);
            break;
        case window_positioning::right_before_popup: {
            // With only the popup missing, the window still goes under the canvas, without a
            // chosen index; with no canvas, parent_under logs the error.
            if (!canvas || !popup_obj) {
                parent_under(canvas, "canvas");
                break;
            }
            const int popup_index = popup_obj->GetSiblingIndex();
            window.SetParent(canvas.get(), true);
            // Taking the popup's own index puts the window just ahead of it: with the popup at 3,
            // the window gets 3 and the popup moves to 4.
            window.SetSiblingIndex(popup_index);
            break;
        }
        case window_positioning::within_animal_graphics:
            parent_under(animal_graphics_obj, "creature picture area");
            break;
        case window_positioning::within_popup:
            parent_under(popup_folder, "popup folder");
            break;
        case window_positioning::main_camera:
            parent_under(main_camera, "main camera");
            break;
    }
}

// An unknown name gives an empty reference. A known one may refer to a window destroyed elsewhere,
// so callers must test the result before use.
engine::Ref<engine::GameObject> WindowControl::GetWindow(std::string_view window_name) const {
    auto registered = instantiated_windows.find(window_name);
    return registered == instantiated_windows.end() ? engine::Ref<engine::GameObject>() : registered->second;
}

void WindowControl::DestroyWindow(std::string_view window_name) {
    auto registered = instantiated_windows.find(window_name);
    if (registered == instantiated_windows.end()) return;
    engine::Destroy(registered->second);
    // Erased last, as the iterator supplies the reference to destroy. Dropping the entry frees the
    // name for a new CreateWindow.
    instantiated_windows.erase(registered);
}

engine::Component* WindowControl::GetComponentByName(const std::string& component_name) {
    if (auto cached = quick_fn_lookup.find(component_name); cached != quick_fn_lookup.end()) {
        if (engine::Component* live = cached->second.get()) return live;
        // The cached controller is gone; without this erase the emplace below would keep the dead
        // reference.
        quick_fn_lookup.erase(cached);
    }
    const auto& controllers = CallableControllers();
    auto known = controllers.find(component_name);
    if (known == controllers.end()) {
        LogError("ERROR: no controller named (" + component_name + ")");
        return nullptr;
    }
    engine::Component* controller = known->second();
    // A null controller isn't cached, so the next call asks the registered function again.
    if (controller != nullptr) quick_fn_lookup.emplace(component_name, engine::Ref<engine::Component>(controller));
    return controller;
}

void WindowControl::TriggerFunction(const std::string& component_name, const std::string& function_name) {
    TriggerFunction(component_name, function_name, engine::MessageArg{});
}

void WindowControl::TriggerFunction(const std::string& component_name, const std::string& function_name,
                                    const engine::MessageArg& param) {
    // With no controller the call is dropped: an unknown name has been logged by then, a
    // registered one that returns null has not.
    if (engine::Component* controller = GetComponentByName(component_name)) {
        // The message is addressed to the controller's game object, not to the component alone.
        engine::SendMessage(controller->gameObject(), function_name, param);
    }
}

ZORBEL_ASSET_CONTRACT(Windows) {
    // Instance is dereferenced unchecked, so a WindowControl must be bound before this contract
    // runs.
    const WindowControl& windows = *WindowControl::Instance;
    contract.Reference("WindowControl.canvas", windows.canvas);
    contract.Reference("WindowControl.popup_obj", windows.popup_obj);
    contract.Reference("WindowControl.animal_graphics_obj", windows.animal_graphics_obj);
    contract.Reference("WindowControl.popup_folder", windows.popup_folder);
    contract.Reference("WindowControl.main_camera", windows.main_camera);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::WindowControl);
