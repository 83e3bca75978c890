/*
 * Drives the UI of a World through two frame hooks: one turns the pointer's state into handler
 * calls, the other fits root canvases to the screen and lays out queued texts. Pointer events
 * start from Raycast, which walks the canvases in drawing order; the handlers found at the press
 * are kept until the release. Those targets and the queued texts are held as Refs and looked up
 * again at each use, since they may be gone by then. The canvas order is cached in two stages, by
 * hierarchy and then by drawing settings.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/ReadableChanges.h"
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
    // An inactive object hides its whole subtree from the visit. The walk goes over copies of the
    // child and root lists, so a visit may change the hierarchy without upsetting the loops.
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        if (!object.alive() || !object.activeSelf()) return;
        visit(object);
        for (GameObject* child : std::vector<GameObject*>(object.children())) walk(*child);
    };
    for (Scene* scene : {&world.scenes().activeScene(), &world.scenes().persistentScene()}) {
        for (GameObject* root : std::vector<GameObject*>(scene->rootObjects())) walk(*root);
    }
}

// Where an object stands in a walk of the hierarchy: the active scene before
// the one kept through loads, then the sibling index at each level.
std::vector<int> HierarchyPath(const GameObject& object, const World& world) {
    // Paths compare element by element: the third child of the second root in the active scene is
    // {0, 1, 2}, which sorts after its parent {0, 1} and before everything in the persistent
    // scene.
    std::vector<int> path;
    for (const GameObject* at = &object; at; at = at->parent()) path.push_back(at->GetSiblingIndex());
    path.push_back(object.scene() == &const_cast<World&>(world).scenes().activeScene() ? 0 : 1);
    std::reverse(path.begin(), path.end());
    return path;
}

// The first object from `object` up with a live, enabled component of kind I.
template <class I>
GameObject* FindHandler(GameObject* object) {
    // Starting at the hit object lets a press on a child graphic reach a handler on its parent. A
    // null start gives null.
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
    // Every matching component on the object gets the call, not just the first. Each is checked
    // right before its turn, because an earlier handler may have destroyed or disabled it.
    for (Component* component : object->components()) {
        if (!component->alive() || !component->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<I*>(component)) call(*handler);
    }
}

}  // namespace

UiSystem::UiSystem(World& world)
    : world_(world), screen_width_(Screen::kDefaultWidth), screen_height_(Screen::kDefaultHeight) {
    hooks_.push_back(world.AddFrameHook(FramePhase::BeginFrame, [this] {
        // The input must begin its frame first, as ProcessPointer reads the button and movement
        // state it leaves.
        input_.BeginFrame();
        ProcessPointer();
    }));
    hooks_.push_back(world.AddFrameHook(FramePhase::Layout, [this] { Layout(); }));
    // Texts that were showing before there was a UI have never been laid out.
    ForEachObject(world, [this](GameObject& object) {
        object.ForEachComponent<Text>([this](Text& text) {
            if (text.enabled() && !text.layout_queued_) {
                // The flag marks a text as already in the queue and is cleared by Layout(), so set
                // it whenever calling QueueLayout, which does not look for duplicates.
                text.layout_queued_ = true;
                QueueLayout(text);
            }
        });
    });
}

UiSystem::~UiSystem() {
    // The hooks capture this, so they must not outlive the UI.
    for (World::HookId id : hooks_) world_.RemoveFrameHook(id);
}

UiSystem& UiSystem::Current() { return Of(World::Current()); }
UiSystem& UiSystem::Of(World& world) { return ServiceHost::Get<UiSystem>(world); }

void UiSystem::SetResolution(int width, int height) {
    // A size of zero or less becomes 1, so the screen never has an empty side.
    screen_width_ = std::max(1, width);
    screen_height_ = std::max(1, height);
    ReadableChanges::Note();
}

InputField* UiSystem::focused() const { return focused_.get(); }

void UiSystem::Focus(InputField* field) {
    InputField* before = focused_.get();
    if (before == field) return;
    // The new focus is stored before the old field is told, so a handler that asks for focused()
    // sees the new state, and a nested Focus call cannot notify the old field twice.
    focused_ = Ref<InputField>(field);
    if (before) before->OnFocusLost();
}

void UiSystem::AddCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
    // Marked stale even when the canvas was already listed.
    root_canvases_stale_ = true;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, Ref<Canvas>(&canvas));
    root_canvases_stale_ = true;
}

void UiSystem::QueueLayout(Text& text) { layout_queue_.emplace_back(&text); }

const std::vector<Ref<Canvas>>& UiSystem::RootCanvasesInHierarchyOrder() const {
    // Which canvases are roots, and their order, change only with the hierarchy.
    if (!root_canvases_stale_ && root_canvases_version_ == world_.hierarchyVersion()) return root_canvases_;
    // Each path is built once here rather than again in every comparison of the sort.
    std::vector<std::pair<std::vector<int>, Ref<Canvas>>> placed;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.get();
        if (canvas && canvas->enabled() && canvas->isRootCanvas()) placed.emplace_back(HierarchyPath(canvas->gameObject(), world_), ref);
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    root_canvases_.clear();
    for (auto& [path, ref] : placed) root_canvases_.push_back(std::move(ref));
    root_canvases_version_ = world_.hierarchyVersion();
    root_canvases_stale_ = false;
    return root_canvases_;
}

// Compares each root's pointer, render mode and sorting order with the snapshot of the last call,
// and sorts again only on a difference. From the first mismatch on, the snapshot is cut and
// refilled: if the second of three canvases changes, the first entry stays and two are appended.
// The returned list is rewritten in place by later calls.
const std::vector<Canvas*>& UiSystem::RootCanvases() const {
    const std::vector<Ref<Canvas>>& roots = RootCanvasesInHierarchyOrder();
    size_t at = 0;
    bool same = true;
    for (const Ref<Canvas>& ref : roots) {
        Canvas* canvas = ref.get();
        if (!canvas) continue;
        const DrawnAs now{canvas, static_cast<int>(canvas->renderMode), canvas->sortingOrder};
        if (same && at < drawn_as_.size() && drawn_as_[at] == now) {
            ++at;
            continue;
        }
        if (same) drawn_as_.resize(at);
        same = false;
        drawn_as_.push_back(now);
    }
    if (same && at == drawn_as_.size()) return drawing_order_;
    // When all roots matched but old entries remain, canvases have gone from the end, and those
    // entries are cut off.
    drawn_as_.resize(same ? at : drawn_as_.size());
    drawing_order_.clear();
    for (const DrawnAs& drawn : drawn_as_) drawing_order_.push_back(drawn.canvas);
    // World canvases lie behind the screen; then by sorting order. An
    // insertion sort keeps equals in hierarchy order as a stable sort does,
    // without the buffer one takes.
    const auto before = [](const Canvas* a, const Canvas* b) {
        const bool a_world = a->renderMode == RenderMode::WorldSpace, b_world = b->renderMode == RenderMode::WorldSpace;
        if (a_world != b_world) return a_world;
        return a->sortingOrder < b->sortingOrder;
    };
    // The part before next is already sorted. upper_bound finds the place after any equals, and
    // the rotation moves the canvas there: orders 0, 2, 1 become 0, 1, 2.
    for (auto next = drawing_order_.begin(); next != drawing_order_.end(); ++next) {
        std::rotate(std::upper_bound(drawing_order_.begin(), next, *next, before), next, next + 1);
    }
    return drawing_order_;
}

UiSystem::Hit UiSystem::Raycast(glm::vec2 screen_position) const {
    // The walk visits parents before children and canvases from back to front, so each later match
    // replaces the earlier one and the last is the topmost. With no match the graphic stays null.
    // Masks and groups are tested per graphic, so a blocked one lets the hit below it stand.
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
        // The targets are chosen once, at the press, and keep receiving the gesture even when the
        // pointer leaves them.
        press_ = {};
        press_.position = event.position;
        press_.camera = Ref<Camera>(hit.camera);
        press_.down = Ref<GameObject>(FindHandler<IPointerDownHandler>(hit_object));
        press_.pressed = Ref<GameObject>(FindHandler<IPointerClickHandler>(hit_object));
        GameObject* drag = FindHandler<IDragHandler>(hit_object);
        // An object that handles only the start of a drag is still accepted when nothing above the
        // hit handles the drag itself.
        press_.drag = Ref<GameObject>(drag ? drag : FindHandler<IBeginDragHandler>(hit_object));
        // A press anywhere else takes the keyboard away from the field being edited.
        if (focused_ && press_.pressed != Ref<GameObject>(&focused_->gameObject())) Focus(nullptr);
    }
    // Filled in after the press is recorded, so that a pointer-down event already carries its own
    // position and camera.
    event.pressPosition = press_.position;
    event.pressEventCamera = press_.camera.get();
    event.pointerPress = press_.pressed.get();
    if (input_.GetMouseButtonDown()) {
        Send<IPointerDownHandler>(press_.down, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
    }

    // Measured from the press, not from the last frame, so slow movement adds up: from (100, 100)
    // to (106, 108) is exactly 10 and counts.
    const bool moved_far = glm::length(event.position - press_.position) >= kDragThreshold;
    // The release frame is included so that its last movement reaches the drag handler before the
    // drag ends.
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
        // A press that became a drag never clicks. Without a drag handler dragging stays false, so
        // even a long movement can end in a click.
        if (press_.dragging) {
            Send<IEndDragHandler>(press_.drag, [&](IEndDragHandler& h) { h.OnEndDrag(event); });
        } else if (GameObject* pressed = press_.pressed.get()) {
            const Hit release = Raycast(event.position);
            GameObject* under = release.graphic ? &release.graphic->gameObject() : nullptr;
            // The release must land on the pressed object or a descendant of it, such as a label
            // inside a button.
            if (under && (under == pressed || under->IsChildOf(*pressed))) {
                Send<IPointerClickHandler>(press_.pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
            }
        }
        press_ = {};
    }
}

void UiSystem::Layout() {
    // Canvases are fitted first, so the texts are laid out against the current screen size.
    for (Canvas* canvas : RootCanvases()) canvas->FitToScreen(screen_width_, screen_height_);
    // Only the texts that changed or began to show; the rest keep their layout.
    std::vector<Ref<Text>> queued;
    // The queue is emptied before the loop, so a text queued during the pass waits for the next
    // one instead of growing the list being walked.
    queued.swap(layout_queue_);
    for (const Ref<Text>& ref : queued) {
        Text* text = ref.get();
        if (!text) continue;
        // Cleared before the layout, so the text can queue itself again from there. A text that is
        // inactive now leaves the queue too, and needs queuing anew once it shows.
        text->layout_queued_ = false;
        if (text->isActiveAndEnabled() && !text->gameObject().isTemplate()) text->Layout();
    }
}

Input& Input::Current() { return UiSystem::Current().input(); }

namespace Screen {

int width() { return UiSystem::Current().screenWidth(); }
int height() { return UiSystem::Current().screenHeight(); }
void SetResolution(int width, int height) { UiSystem::Current().SetResolution(width, height); }

}  // namespace Screen
}  // namespace engine
