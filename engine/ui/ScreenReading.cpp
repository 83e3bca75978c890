/*
 * Registers the component, names its fields for reflection, and gives game code one call that
 * finds or adds an object's reading.
 */
#include "engine/ui/ScreenReading.h"

#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScreenReading);

// Does not check enabled(), so a reading that is switched off is returned as it is, still off.
ScreenReading& ScreenReading::On(GameObject& object) {
    auto* reading = object.GetComponent<ScreenReading>();
    return reading ? *reading : object.AddComponent<ScreenReading>();
}

void ScreenReading::Reflect(TypeBuilder<ScreenReading>& type) {
    type.Field("role", &ScreenReading::role)
        .Field("label", &ScreenReading::label)
        .Field("mark", &ScreenReading::mark)
        .Field("line", &ScreenReading::line)
        .Field("numbered", &ScreenReading::numbered)
        .Field("order", &ScreenReading::order)
        .Field("readsWith", &ScreenReading::readsWith)
        .Field("fill", &ScreenReading::fill)
        .Field("maximum", &ScreenReading::maximum);
}

}  // namespace engine
