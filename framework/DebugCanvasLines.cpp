/*
 * Keeps the guide lines as percentages and runs the screens' placement routines when those change.
 * The constructor copies the routines registered so far into the instance, so registration has to
 * come first. The two Overwrite methods store new percentages and then start a full pass; the
 * routines call back into the Stick and Center helpers, which turn percentages into canvas
 * positions through PercentageToY. The marker bars are moved separately, on each Update.
 */
#include "framework/DebugCanvasLines.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "framework/AssetContract.h"
#include "framework/WindowControl.h"

#include <exception>

namespace zorbel {
namespace {

// Filled at start-up, before any World runs; only read afterwards.
std::map<std::string, ReArranger, std::less<>>& RegisteredReArrangers() {
    // A function-local static is built on first use, so registrations made by static initialisers
    // in other source files find it ready whatever order they run in.
    static std::map<std::string, ReArranger, std::less<>> routines;
    return routines;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(DebugCanvasLines);

bool RegisterReArranger(std::string_view routine, ReArranger arrange) {
    return RegisteredReArrangers().emplace(routine, arrange).second;
}

DebugCanvasLines::DebugCanvasLines() {
    for (const auto& [name, arrange] : RegisteredReArrangers()) {
        // The lambda keeps `this`, which stays valid because arrangers_ belongs to the same
        // object.
        SetReArranger(name, [this, arrange = arrange] { arrange(*this); });
    }
}

void DebugCanvasLines::Reflect(engine::TypeBuilder<DebugCanvasLines>& type) {
    type.Field("lineTop", &DebugCanvasLines::lineTop)
        .Field("lineMiddle", &DebugCanvasLines::lineMiddle)
        .Field("lineBottom", &DebugCanvasLines::lineBottom)
        .Field("canvas", &DebugCanvasLines::canvas)
        .Field("text_percent", &DebugCanvasLines::text_percent)
        .Field("screenPercentageTop", &DebugCanvasLines::screenPercentageTop)
        .Field("screenPercentageMiddle", &DebugCanvasLines::screenPercentageMiddle)
        .Field("screenPercentageBottom", &DebugCanvasLines::screenPercentageBottom)
        .Method("Init", &DebugCanvasLines::Init);
}

void DebugCanvasLines::Start() {
    // The marker bars are a layout aid for building the scene; a device never shows them.
    for (const auto* bar : {&lineTop, &lineMiddle, &lineBottom}) {
        if (*bar) (*bar)->gameObject().SetActive(false);
    }
}

float DebugCanvasLines::CanvasHeight() const {
    return canvas ? canvas->rect().height : 0.0f;
}

float DebugCanvasLines::PercentageToY(float percentage) const {
    const float h = CanvasHeight();
    // Measured from the canvas centre: at height 2000, 0% gives -1000, 50% gives 0 and 46% gives
    // -80. Without a canvas the height is 0 and so is each result.
    return percentage / 100 * h - h / 2;
}

void DebugCanvasLines::OverwriteBottomPosition(float percentage) {
    // The padding is added here, so callers pass the bare strip height: Init's 1 puts the line at
    // 2.75.
    screenPercentageBottom = percentage + extra_padding_percent;
    // A stored height of 4.5 above a bottom line of 2.75 puts the middle at 7.25; with -1 and a
    // top line of 46 it lies midway, at 24.375.
    screenPercentageMiddle = stored_middle_height == -1 ? (screenPercentageBottom + screenPercentageTop) * 0.5f
                                                        : screenPercentageBottom + stored_middle_height;
    if (text_percent) {
        text_percent->SetText(engine::FloatToString(percentage) + "% (+" + engine::FloatToString(extra_padding_percent) + "%)");
    }
    ReArrangeAllElements();
}

void DebugCanvasLines::OverwriteTopPositionAndMiddleHeight(float percentage_top, float middle_height) {
    screenPercentageTop = percentage_top;
    screenPercentageMiddle = middle_height == -1 ? (screenPercentageBottom + percentage_top) * 0.5f
                                                 : screenPercentageBottom + middle_height;
    // Kept so that a later move of the bottom line carries the middle line with it. The
    // percentages must be set before the pass below, because the routines read them.
    stored_middle_height = middle_height;
    ReArrangeAllElements();
}

void DebugCanvasLines::Init() {
    // No service reserves a strip at the bottom edge in this game.
    OverwriteBottomPosition(1);
}

void DebugCanvasLines::ReArrangeAllElements() {
    // Until start-up bound the window registry the lines only move: nothing can be placed yet.
    if (!WindowControl::Instance) return;
    RunReArrangers(kReArrangeOrder);
}

void DebugCanvasLines::RunReArrangers(std::span<const std::string_view> routines) {
    for (std::string_view routine : routines) {
        // A controller missing in Bound arrives here as a runtime_error. Routines must throw types
        // derived from std::exception for the pass to go on.
        try {
            ReArrange(routine);
        } catch (const std::exception& error) {
            // One screen that cannot be placed must not leave the others where they were.
            engine::Debug::LogError(std::string("error: ") + error.what());
        }
    }
}

void DebugCanvasLines::SetReArranger(std::string_view routine, std::function<void()> arrange) {
    // Here the latest routine wins, whereas in RegisterReArranger the first one of a name stays.
    arrangers_.insert_or_assign(std::string(routine), std::move(arrange));
}

void DebugCanvasLines::RemoveReArranger(std::string_view routine) {
    if (const auto found = arrangers_.find(routine); found != arrangers_.end()) arrangers_.erase(found);
}

void DebugCanvasLines::ReArrange(std::string_view routine) {
    const auto found = arrangers_.find(routine);
    // A name without a routine is skipped silently, so the fixed order may list screens that
    // registered nothing.
    if (found == arrangers_.end()) return;
    const auto arrange = found->second;  // the routine may replace itself
    arrange();
}

void DebugCanvasLines::PositionLines() {
    // The middle bar is optional and is tested in `place`; the other two and the canvas are
    // required before any bar moves.
    if (!lineTop || !lineBottom || !canvas) return;
    const auto place = [](const engine::Ref<engine::RectTransform>& bar, float y) {
        if (bar) bar->SetAnchoredPosition({bar->anchoredPosition().x, y});
    };
    place(lineTop, PercentageToY(screenPercentageTop));
    place(lineMiddle, PercentageToY(screenPercentageMiddle));
    place(lineBottom, PercentageToY(screenPercentageBottom));
}

void DebugCanvasLines::SetAnchoredY(engine::GameObject& object, float y) {
    if (engine::RectTransform* rect = object.rectTransform()) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void DebugCanvasLines::StickToBottom(engine::GameObject& object) const {
    SetAnchoredY(object, PercentageToY(screenPercentageBottom));
}

void DebugCanvasLines::StickToMiddle(engine::GameObject& object) const {
    SetAnchoredY(object, PercentageToY(screenPercentageMiddle));
}

void DebugCanvasLines::StickToTop(engine::GameObject& object) const {
    SetAnchoredY(object, PercentageToY(screenPercentageTop));
}

void DebugCanvasLines::CenterBetweenBottomAndMiddle(engine::GameObject& object) const {
    const float bottom = PercentageToY(screenPercentageBottom);
    // Bottom at -945 and middle at -855 give -900.
    SetAnchoredY(object, bottom + (PercentageToY(screenPercentageMiddle) - bottom) * 0.5f);
}

void DebugCanvasLines::CenterBetweenMiddleAndTop(engine::GameObject& object) const {
    const float top = PercentageToY(screenPercentageTop);
    SetAnchoredY(object, top + (PercentageToY(screenPercentageMiddle) - top) * 0.5f);
}

void DebugCanvasLines::StickToBottomRight(engine::GameObject& object) const {
    engine::RectTransform* rect = object.rectTransform();
    if (!rect || !canvas) return;
    const float scale = canvas->localScale().x;
    // Dividing by the scale turns the canvas position into the canvas's own units: x 540 at scale
    // 0.5 gives 1080. For a canvas placed at half the screen width, that is the distance from its
    // centre to the right edge. A zero scale falls back to the centre.
    const float x = scale == 0 ? 0.0f : canvas->anchoredPosition().x / scale;
    rect->SetAnchoredPosition({x, PercentageToY(screenPercentageBottom)});
}

void DebugCanvasLines::StickToBottomLeft(engine::GameObject& object) const {
    engine::RectTransform* rect = object.rectTransform();
    if (!rect || !canvas) return;
    const float scale = canvas->localScale().x;
    const float x = scale == 0 ? 0.0f : canvas->anchoredPosition().x / scale;
    // The same distance mirrored to the left edge.
    rect->SetAnchoredPosition({-x, PercentageToY(screenPercentageBottom)});
}

ZORBEL_ASSET_CONTRACT(GuideLines) {
    // Without the canvas every line converts to 0 and every screen piles up at its centre.
    contract.Reference("DebugCanvasLines.canvas", DebugCanvasLines::Instance->canvas);
}

}  // namespace zorbel
