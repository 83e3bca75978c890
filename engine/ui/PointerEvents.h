#pragma once
// Pointer events and the interfaces of the components that take them. The
// UI system finds, from the graphic under the pointer upwards, the first
// object with a handler of each kind, as a finger on a phone screen would.
#include <glm/vec2.hpp>

namespace engine {

class Camera;
class GameObject;

struct PointerEventData {
    glm::vec2 position{};       // screen pixels, origin at the lower left
    glm::vec2 pressPosition{};
    glm::vec2 delta{};          // since the last event
    // The camera of the canvas the press landed on; null for a screen overlay.
    Camera* pressEventCamera = nullptr;
    GameObject* pointerPress = nullptr;
    bool dragging = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
// A press and release on the same object without a drag between.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace engine
