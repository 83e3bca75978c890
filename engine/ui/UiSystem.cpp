#include "engine/ui/UiSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ServiceHost.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <functional>

namespace engine {
namespace {

// A press becomes a drag once it has moved this far, as on a phone.
constexpr float kDragThreshold = 10;

template <class Visit>
void ForEachObject(World& world, Visit visit) {
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        if (!object.alive() || !object.activeSelf()) return;
        visit(object);
        for (GameObject* child : std::vector<GameObject*>(object.children())) walk(*child);
    };
    for (Scene* scene : {&world.scenes().activeScene(), &world.scenes().persistentScene()}) {
        for (GameObject* root : std::vector<GameObject*>(scene->rootObjects())) walk(*root);
    }
}

// The first object from `object` up with a live, enabled component of kind I.
template <class I>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* at = object; at; at = at->parent()) {
        for (Component* component : at->components()) {
            if (dynamic_cast<I*>(component) && component->isActiveAndEnabled()) return at;
        }
    }
    return nullptr;
}

template <class I, class Call>
void Send(const Ref<GameObject>& target, Call call) {
    GameObject* object = target.get();
    if (!object) return;
    for (Component* component : object->components()) {
        if (!component->alive() || !component->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<I*>(component)) call(*handler);
    }
}

}  // namespace

UiSystem::UiSystem(World& world)
    : world_(world), screen_width_(Screen::kDefaultWidth), screen_height_(Screen::kDefaultHeight) {
    hooks_.push_back(world.AddFrameHook(FramePhase::BeginFrame, [this] {
        input_.BeginFrame();
        ProcessPointer();
    }));
    hooks_.push_back(world.AddFrameHook(FramePhase::Layout, [this] { Layout(); }));
}

UiSystem::~UiSystem() {
    for (World::HookId id : hooks_) world_.RemoveFrameHook(id);
}

UiSystem& UiSystem::Current() { return Of(World::Current()); }
UiSystem& UiSystem::Of(World& world) { return ServiceHost::Get<UiSystem>(world); }

void UiSystem::SetResolution(int width, int height) {
    screen_width_ = std::max(1, width);
    screen_height_ = std::max(1, height);
}

InputField* UiSystem::focused() const { return focused_.get(); }

void UiSystem::Focus(InputField* field) {
    InputField* before = focused_.get();
    if (before == field) return;
    focused_ = Ref<InputField>(field);
    if (before) before->OnFocusLost();
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> canvases;
    ForEachObject(world_, [&](GameObject& object) {
        for (Canvas* canvas : object.GetComponents<Canvas>()) {
            if (canvas->enabled() && canvas->isRootCanvas()) canvases.push_back(canvas);
        }
    });
    // World canvases lie behind the screen; then by sorting order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool a_world = a->renderMode == RenderMode::WorldSpace, b_world = b->renderMode == RenderMode::WorldSpace;
        if (a_world != b_world) return a_world;
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

UiSystem::Hit UiSystem::Raycast(glm::vec2 screen_position) const {
    Hit hit;
    for (Canvas* canvas : RootCanvases()) {
        Camera* camera = canvas->eventCamera();
        if (canvas->renderMode == RenderMode::WorldSpace && !camera) continue;
        std::function<void(GameObject&)> walk = [&](GameObject& object) {
            if (!object.alive() || !object.activeSelf()) return;
            for (Graphic* graphic : object.GetComponents<Graphic>()) {
                if (!graphic->enabled() || !graphic->raycastTarget) continue;
                if (!CanvasGroup::BlocksRaycasts(object)) continue;
                if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->rectTransform(), screen_position, camera))
                    continue;
                if (!Mask::PassesMasks(object, screen_position)) continue;
                hit = {graphic, camera};  // drawn later, so on top
            }
            for (GameObject* child : object.children()) walk(*child);
        };
        walk(canvas->gameObject());
    }
    return hit;
}

void UiSystem::ProcessPointer() {
    PointerEventData event;
    event.position = input_.mousePosition();
    event.delta = input_.pointerDelta();

    if (input_.GetMouseButtonDown()) {
        const Hit hit = Raycast(event.position);
        GameObject* hit_object = hit.graphic ? &hit.graphic->gameObject() : nullptr;
        press_ = {};
        press_.position = event.position;
        press_.camera = Ref<Camera>(hit.camera);
        press_.down = Ref<GameObject>(FindHandler<IPointerDownHandler>(hit_object));
        press_.pressed = Ref<GameObject>(FindHandler<IPointerClickHandler>(hit_object));
        GameObject* drag = FindHandler<IDragHandler>(hit_object);
        press_.drag = Ref<GameObject>(drag ? drag : FindHandler<IBeginDragHandler>(hit_object));
        // A press anywhere else takes the keyboard away from the field being edited.
        if (focused_ && press_.pressed != Ref<GameObject>(&focused_->gameObject())) Focus(nullptr);
    }
    event.pressPosition = press_.position;
    event.pressEventCamera = press_.camera.get();
    event.pointerPress = press_.pressed.get();
    if (input_.GetMouseButtonDown()) {
        Send<IPointerDownHandler>(press_.down, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
    }

    const bool moved_far = glm::length(event.position - press_.position) >= kDragThreshold;
    const bool active_press = input_.GetMouseButton() || input_.GetMouseButtonUp();
    if (active_press && !input_.GetMouseButtonDown() && press_.drag) {
        if (!press_.dragging && moved_far) {
            press_.dragging = true;
            event.dragging = true;
            Send<IBeginDragHandler>(press_.drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(event); });
        }
        if (press_.dragging && event.delta != glm::vec2(0)) {
            event.dragging = true;
            Send<IDragHandler>(press_.drag, [&](IDragHandler& h) { h.OnDrag(event); });
        }
    }

    if (input_.GetMouseButtonUp()) {
        event.dragging = press_.dragging;
        Send<IPointerUpHandler>(press_.down, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
        if (press_.dragging) {
            Send<IEndDragHandler>(press_.drag, [&](IEndDragHandler& h) { h.OnEndDrag(event); });
        } else if (GameObject* pressed = press_.pressed.get()) {
            const Hit release = Raycast(event.position);
            GameObject* under = release.graphic ? &release.graphic->gameObject() : nullptr;
            if (under && (under == pressed || under->IsChildOf(*pressed))) {
                Send<IPointerClickHandler>(press_.pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
            }
        }
        press_ = {};
    }
}

void UiSystem::Layout() {
    for (Canvas* canvas : RootCanvases()) canvas->FitToScreen(screen_width_, screen_height_);
    ForEachObject(world_, [](GameObject& object) {
        for (Text* text : object.GetComponents<Text>()) {
            if (text->enabled()) text->Layout();
        }
    });
}

Input& Input::Current() { return UiSystem::Current().input(); }

namespace Screen {

int width() { return UiSystem::Current().screenWidth(); }
int height() { return UiSystem::Current().screenHeight(); }
void SetResolution(int width, int height) { UiSystem::Current().SetResolution(width, height); }

}  // namespace Screen
}  // namespace engine
