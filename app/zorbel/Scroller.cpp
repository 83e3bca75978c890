#include "app/zorbel/Scroller.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace zorbel::terminal {
namespace {

// A stroke drags this share of the list's height, so each screenful overlaps the last.
constexpr float kStrokeShare = 0.75f;
// Frames held still before lifting: more than the fixed steps that measure a flick.
constexpr int kHoldFrames = 8;
// Per frame, a recycled grid moves its cells at most one row: stay well inside that.
constexpr float kMostOfARow = 0.25f;

struct Candidate {
    ScrollRegion* region;
    const engine::RectTransform* area;
    engine::ScreenBounds bounds;
};

float Area(const engine::ScreenBounds& b) { return (b.max.x - b.min.x) * (b.max.y - b.min.y); }

// The rectangle the list moves in, as the region itself measures its pointer.
const engine::RectTransform* ListArea(const ScrollRegion& region) {
    const engine::RectTransform* content = region.scroll_parent_.get();
    return content ? dynamic_cast<const engine::RectTransform*>(content->parent()) : nullptr;
}

std::vector<Candidate> VisibleLists() {
    const engine::ScreenBounds screen{{0, 0}, {float(engine::Screen::width()), float(engine::Screen::height())}};
    std::vector<Candidate> lists;
    for (engine::Canvas* canvas : engine::UiSystem::Current().RootCanvases()) {
        for (ScrollRegion* region : canvas->gameObject().GetComponentsInChildren<ScrollRegion>()) {
            const engine::RectTransform* area = ListArea(*region);
            if (!region->isActiveAndEnabled() || !area || !area->gameObject().activeInHierarchy()) continue;
            engine::ScreenBounds bounds = engine::RectTransformUtility::ScreenBoundsOf(*area, engine::CanvasCameraOf(*area));
            if (!engine::Mask::ClipToMasks(area->gameObject(), bounds) || !bounds.Overlaps(screen)) continue;
            bounds.min = glm::max(bounds.min, screen.min);
            bounds.max = glm::min(bounds.max, screen.max);
            lists.push_back({region, area, bounds});
        }
    }
    return lists;
}

// A finger at the list's middle touches the list (or a cell of it), not a cover above it.
bool Reachable(const Candidate& list) {
    const engine::Graphic* hit = engine::UiSystem::Current().Raycast((list.bounds.min + list.bounds.max) * 0.5f).graphic;
    const engine::GameObject& owner = list.region->gameObject();
    return !hit || &hit->gameObject() == &owner || hit->gameObject().IsChildOf(owner);
}

}  // namespace

engine::Result<ScrollGesture> PlanScroll(bool down, int screens) {
    std::vector<Candidate> lists = VisibleLists();
    if (lists.empty()) return engine::Error{"nothing on this screen scrolls"};
    std::erase_if(lists, [](const Candidate& list) { return !Reachable(list); });
    if (lists.empty()) return engine::Error{"the list is under the popup: answer the popup first"};
    std::erase_if(lists, [](const Candidate& list) { return !list.region->scroll_enabled(); });
    if (lists.empty()) return engine::Error{"the list does not scroll now"};
    const Candidate& list = *std::max_element(lists.begin(), lists.end(), [](const Candidate& a, const Candidate& b) {
        return Area(a.bounds) < Area(b.bounds);
    });

    const float height = list.bounds.max.y - list.bounds.min.y;
    const float stroke = kStrokeShare * height;
    const float pixels_per_unit = list.area->rect().height > 0 ? height / list.area->rect().height : 1.0f;
    float step = stroke / 8;
    if (list.region->dynamic_nibs) step = std::min(step, kMostOfARow * list.region->dynamic_nib_spacing * pixels_per_unit);
    step = std::max(step, 1.0f);

    // A finger moving up brings the lower part of the list into view.
    const float x = (list.bounds.min.x + list.bounds.max.x) * 0.5f;
    const float margin = (height - stroke) * 0.5f;
    const float from = down ? list.bounds.min.y + margin : list.bounds.max.y - margin;
    const float direction = down ? 1.0f : -1.0f;
    ScrollGesture gesture{engine::Ref<ScrollRegion>(list.region), {}};
    for (int i = 0; i < screens; ++i) {
        gesture.steps.push_back({FingerStep::Kind::Down, {x, from}});
        for (float moved = step; moved < stroke + step; moved += step) {
            gesture.steps.push_back({FingerStep::Kind::Move, {x, from + direction * std::min(moved, stroke)}});
        }
        const glm::vec2 end{x, from + direction * stroke};
        for (int held = 0; held < kHoldFrames; ++held) gesture.steps.push_back({FingerStep::Kind::Move, end});
        gesture.steps.push_back({FingerStep::Kind::Up, end});
    }
    return gesture;
}

}  // namespace zorbel::terminal
