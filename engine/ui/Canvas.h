#pragma once
// The root of a UI tree. A root canvas drawn on the screen spans it with a
// fixed height of kReferenceHeight canvas units (its width follows the
// screen's aspect), so layouts written in canvas units hold on any screen.
// World coordinates of a screen canvas are screen pixels.
#include "engine/scene/Component.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas, Component)
public:
    // A portrait phone: 1080 x 2400 canvas units on a 1080 x 2400 screen.
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 2400;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    float planeDistance = 100;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The camera that projects this canvas: null for a screen overlay (and a
    // camera canvas without a camera), the main camera for a world canvas
    // without one.
    Camera* eventCamera() const;

    // Spans the screen (screen canvases at the root only); the layout pass runs it.
    void FitToScreen(int screen_width, int screen_height);

    static void Reflect(TypeBuilder<Canvas>& type);

protected:
    void Awake() override;
    // Running canvases are the UI's to draw and lay out.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
