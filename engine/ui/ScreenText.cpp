#include "engine/ui/ScreenText.h"

#include "engine/core/ReadableChanges.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

namespace engine::ScreenText {
namespace {

// Items whose tops lie this close (in pixels) read as one row.
constexpr float kRowTolerance = 1;
// A cover may fall short of the screen's edges by this much (rounding of the canvas scale).
constexpr float kCoverTolerance = 1;

// Shown alpha of one text: its groups' and its colour's.
float TextAlpha(const Text& text) { return CanvasGroup::EffectiveAlpha(text.gameObject()) * text.color->a; }

// A button shows as opaque as its most opaque label text.
float ButtonAlpha(const GameObject& button) {
    float alpha = -1;
    for (const Text* text : button.GetComponentsInChildren<Text>()) {
        if (text->enabled() && !text->GetParsedText().empty()) alpha = std::max(alpha, TextAlpha(*text));
    }
    return alpha < 0 ? CanvasGroup::EffectiveAlpha(button) : alpha;
}

struct Reader {
    Camera* camera = nullptr;
    ScreenBounds screen;
    int layer = 0;
    std::vector<ScreenItem> items;

    // A graphic of the object takes every tap on the screen, as the pointer's raycast sees it.
    bool CoversScreen(GameObject& object) const {
        bool covers = false;
        object.ForEachComponent<Graphic>([&](Graphic& graphic) {
            if (covers || !graphic.enabled() || !graphic.raycastTarget || !CanvasGroup::BlocksRaycasts(object)) return;
            ScreenBounds bounds = RectTransformUtility::ScreenBoundsOf(graphic.rectTransform(), camera);
            covers = Mask::ClipToMasks(object, bounds) && bounds.min.x <= screen.min.x + kCoverTolerance &&
                     bounds.min.y <= screen.min.y + kCoverTolerance && bounds.max.x >= screen.max.x - kCoverTolerance &&
                     bounds.max.y >= screen.max.y - kCoverTolerance;
        });
        return covers;
    }

    // Where the object shows, or false when it does not.
    bool VisibleBounds(GameObject& object, ScreenBounds& bounds) const {
        RectTransform* rect = object.rectTransform();
        if (!rect || CanvasGroup::EffectiveAlpha(object) <= 0) return false;
        bounds = RectTransformUtility::ScreenBoundsOf(*rect, camera);
        return Mask::ClipToMasks(object, bounds) && bounds.Overlaps(screen);
    }

    void Add(ScreenItem::Kind kind, std::string text, bool interactable, float alpha, GameObject& object) {
        ScreenBounds bounds;
        if (text.empty() || !VisibleBounds(object, bounds)) return;
        items.push_back({kind, std::move(text), interactable, alpha, layer, Ref<GameObject>(&object), bounds});
    }

    void Walk(GameObject& object) {
        if (!object.alive() || !object.activeSelf()) return;
        if (CoversScreen(object)) ++layer;
        if (Button* button = object.GetComponent<Button>(); button && button->enabled()) {
            std::string label = button->label();
            Add(ScreenItem::Kind::Button, label.empty() ? object.name() : label, button->IsInteractable(),
                ButtonAlpha(object), object);
            return;  // its texts are its label
        }
        if (InputField* field = object.GetComponent<InputField>(); field && field->enabled()) {
            Add(ScreenItem::Kind::InputField, field->shownText(), field->interactable,
                CanvasGroup::EffectiveAlpha(object), object);
            return;
        }
        object.ForEachComponent<Text>([&](Text& text) {
            if (text.enabled() && text.color->a > 0) {
                Add(ScreenItem::Kind::Text, text.GetParsedText(), true, TextAlpha(text), object);
            }
        });
        for (GameObject* child : object.children()) Walk(*child);
    }
};

}  // namespace

std::vector<ScreenItem> Read() {
    Reader reader;
    reader.screen = {{0, 0}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
    for (Canvas* canvas : UiSystem::Current().RootCanvases()) {
        reader.camera = canvas->eventCamera();
        if (canvas->renderMode == RenderMode::WorldSpace && !reader.camera) continue;
        reader.Walk(canvas->gameObject());
    }
    std::stable_sort(reader.items.begin(), reader.items.end(), [](const ScreenItem& a, const ScreenItem& b) {
        if (std::fabs(a.bounds.max.y - b.bounds.max.y) > kRowTolerance) return a.bounds.max.y > b.bounds.max.y;
        return a.bounds.min.x < b.bounds.min.x;
    });
    return std::move(reader.items);
}

Version CurrentVersion() {
    Version version{ReadableChanges::Count(), {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
    std::vector<float>& projection = version.projection;
    const auto add_matrix = [&](const glm::mat4& matrix) {
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) projection.push_back(matrix[column][row]);
        }
    };
    for (Canvas* canvas : UiSystem::Current().RootCanvases()) {
        projection.push_back(static_cast<float>(canvas->renderMode));
        projection.push_back(static_cast<float>(canvas->sortingOrder));
        projection.push_back(canvas->planeDistance);
        projection.push_back(canvas->scaleFactor());
        if (canvas->renderMode == RenderMode::WorldSpace) add_matrix(canvas->transform().localToWorldMatrix());
        const Camera* camera = canvas->eventCamera();
        if (!camera) continue;
        projection.insert(projection.end(), {camera->fieldOfView, camera->nearClipPlane, camera->farClipPlane,
                                             camera->orthographic ? 1.f : 0.f, camera->orthographicSize, camera->aspect()});
        add_matrix(camera->transform().localToWorldMatrix());
    }
    return version;
}

std::vector<const ScreenItem*> Tappable(const std::vector<ScreenItem>& items) {
    std::vector<const ScreenItem*> tappable;
    for (const ScreenItem& item : items) {
        if (item.tappable()) tappable.push_back(&item);
    }
    return tappable;
}

const GameObject* TapTakenBy(const ScreenItem& item) {
    const Graphic* hit = UiSystem::Current().Raycast(item.center()).graphic;
    const GameObject* object = item.object.get();
    if (!hit || !object || &hit->gameObject() == object || hit->gameObject().IsChildOf(*object)) return nullptr;
    return &hit->gameObject();
}

std::string Format(const std::vector<ScreenItem>& items) {
    std::ostringstream out;
    int number = 0;
    for (const ScreenItem& item : items) {
        switch (item.kind) {
        case ScreenItem::Kind::Text: {
            std::istringstream lines(item.text);
            for (std::string line; std::getline(lines, line);) out << line << '\n';
            break;
        }
        case ScreenItem::Kind::Button:
            out << '[' << ++number << "] " << item.text << (item.interactable ? "" : " (disabled)") << '\n';
            break;
        case ScreenItem::Kind::InputField:
            out << '[' << ++number << "] <" << item.text << '>' << (item.interactable ? "" : " (disabled)") << '\n';
            break;
        }
    }
    return out.str();
}

}  // namespace engine::ScreenText
