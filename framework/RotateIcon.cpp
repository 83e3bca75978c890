/*
 * Looks up the object's rectangle once at start, then turns it each frame by `rate` times the
 * frame's duration, so the speed does not depend on the frame rate; without a rectangle it logs
 * once and stays still.
 */
#include "framework/RotateIcon.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace zorbel {

void RotateIcon::Reflect(engine::TypeBuilder<RotateIcon>& type) { type.Field("rate", &RotateIcon::rate); }

void RotateIcon::Start() {
    rectTransform = gameObject().rectTransform();
    if (!rectTransform) {
        engine::Debug::LogError("RotateIcon on \"" + gameObject().name() + "\" must sit on a UI object with an image");
    }
}

void RotateIcon::Update() {
    if (!rectTransform) return;
    rectTransform->Rotate({0, 0, rate * engine::Time::deltaTime()});
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::RotateIcon);
