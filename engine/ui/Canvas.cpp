/*
 * Sizes a root screen canvas in fixed units whose scale turns them into pixels, and picks the
 * camera that projects a canvas. Enabling hands the canvas to its World's UiSystem, disabling
 * takes it back. eventCamera() reads only this canvas's own mode and camera, so for a nested
 * canvas it has to be asked of rootCanvas().
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ServiceHost.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("planeDistance", &Canvas::planeDistance);
}

void Canvas::Awake() {
    gameObject().UseRectTransform();
    // Code that reads the canvas rect in Awake or Start sees the screen's.
    FitToScreen(Screen::width(), Screen::height());
}

void Canvas::OnEnable() { UiSystem::Of(gameObject().world()).AddCanvas(*this); }

void Canvas::OnDisable() {
    // Find may give nothing, and then there is no list to leave.
    if (UiSystem* ui = ServiceHost::Find<UiSystem>(gameObject().world())) ui->RemoveCanvas(*this);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* at = gameObject().parent(); at; at = at->parent()) {
        if (at->GetComponent<Canvas>()) return false;
    }
    return true;
}

// Walks on to the top instead of stopping at the nearest canvas, so the outermost one wins;
// without one above, it is this canvas.
Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* at = gameObject().parent(); at; at = at->parent()) {
        if (auto* canvas = at->GetComponent<Canvas>()) root = canvas;
    }
    return *root;
}

float Canvas::scaleFactor() const {
    const int height = Screen::height();
    return height > 0 ? static_cast<float>(height) / kReferenceHeight : 1.0f;
}

Camera* Canvas::eventCamera() const {
    switch (renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return worldCamera.get();
    case RenderMode::WorldSpace: return worldCamera ? worldCamera.get() : Camera::main();
    }
    return nullptr;
}

void Canvas::FitToScreen(int screen_width, int screen_height) {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas() || screen_height <= 0) return;
    RectTransform& rect = gameObject().UseRectTransform();
    const float scale = static_cast<float>(screen_height) / kReferenceHeight;
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    // On a 540 x 1200 screen the scale is 0.5 and the width 540 / 0.5 = 1080 units; scaled back,
    // the rect covers 540 x 1200 pixels.
    rect.SetSizeDelta({static_cast<float>(screen_width) / scale, kReferenceHeight});
    rect.SetLocalScale({scale, scale, 1});
    rect.SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The pivot is the centre, so placing it mid-screen puts the lower left corner on pixel (0,
    // 0).
    rect.SetAnchoredPosition({screen_width / 2.0f, screen_height / 2.0f});
}

}  // namespace engine
