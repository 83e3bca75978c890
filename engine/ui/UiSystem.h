#pragma once
// The UI state of one World: screen size, input, the pointer's press and
// drag, the focused input field, the running canvases and the texts waiting
// for layout. It runs the input at the start of each frame (pointer events
// reach their handlers before any Update) and the layout pass (canvas rects,
// text sizes) after the clips have been sampled.
#include "engine/core/World.h"
#include "engine/scene/Object.h"
#include "engine/ui/Input.h"

#include <glm/vec2.hpp>
#include <functional>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Graphic;
class InputField;
class Text;

class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The calling thread's World's UI, made on first use.
    static UiSystem& Current();
    static UiSystem& Of(World& world);

    Input& input() { return input_; }
    int screenWidth() const { return screen_width_; }
    int screenHeight() const { return screen_height_; }
    void SetResolution(int width, int height);

    // The topmost graphic that takes hits at a screen point, and the camera
    // of its canvas (null for a screen overlay).
    struct Hit {
        Graphic* graphic = nullptr;
        Camera* camera = nullptr;
    };
    Hit Raycast(glm::vec2 screen_position) const;

    InputField* focused() const;
    void Focus(InputField* field);

    // Every root canvas of the World's scenes, in drawing order; the list
    // stays as it is until a canvas comes, goes or changes its drawing order.
    const std::vector<Canvas*>& RootCanvases() const;
    // Runs the layout pass now (the frame runs it in its layout phase).
    void Layout();

    // Kept by the canvases and texts themselves as they start and stop running or change.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void QueueLayout(Text& text);

private:
    void ProcessPointer();
    // The running root canvases in the order of a walk of the hierarchy.
    const std::vector<Ref<Canvas>>& RootCanvasesInHierarchyOrder() const;

    World& world_;
    Input input_;
    int screen_width_;
    int screen_height_;
    std::vector<World::HookId> hooks_;

    struct Press {
        Ref<GameObject> pressed;     // the click handler's object
        Ref<GameObject> down;        // the pointer-down handler's object
        Ref<GameObject> drag;        // the drag handler's object
        Ref<Camera> camera;
        glm::vec2 position{};
        bool dragging = false;
    };
    Press press_;
    Ref<InputField> focused_;

    std::vector<Ref<Canvas>> canvases_;  // running, in no order
    mutable std::vector<Ref<Canvas>> root_canvases_;
    mutable uint64_t root_canvases_version_ = 0;
    mutable bool root_canvases_stale_ = true;
    // The drawing order, and per root canvas in hierarchy order what it was worked out from.
    struct DrawnAs {
        Canvas* canvas;
        int mode;  // its RenderMode
        int sorting_order;
        friend bool operator==(const DrawnAs&, const DrawnAs&) = default;
    };
    mutable std::vector<DrawnAs> drawn_as_;
    mutable std::vector<Canvas*> drawing_order_;
    std::vector<Ref<Text>> layout_queue_;
};

}  // namespace engine
