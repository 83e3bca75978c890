/*
 * Parses a button's call text and hands its controller name, function name and parameter to this
 * thread's WindowControl.
 */
#include "framework/WindowTemplate.h"

#include "framework/ButtonCallText.h"
#include "framework/LogError.h"
#include "framework/WindowControl.h"


namespace zorbel {

void WindowTemplate::TriggerFunction(const std::string& function) {
    auto call = ParseButtonCallText(function);
    if (!call) {
        LogError(call.error().message);
        return;
    }
    auto* windows = WindowControl::Instance.get();
    // With no WindowControl the press is dropped silently; only text that fails to parse is logged
    // here.
    if (windows == nullptr) return;
    windows->TriggerFunction(call->component_name, call->function_name, call->param);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::WindowTemplate);
