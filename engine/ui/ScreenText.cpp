#include "engine/ui/ScreenText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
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

struct Reader {
    Camera* camera = nullptr;
    ScreenBounds screen;
    std::vector<ScreenItem> items;

    // Where the object shows, or false when it does not.
    bool VisibleBounds(GameObject& object, ScreenBounds& bounds) const {
        RectTransform* rect = object.rectTransform();
        if (!rect || CanvasGroup::EffectiveAlpha(object) <= 0) return false;
        bounds = RectTransformUtility::ScreenBoundsOf(*rect, camera);
        return Mask::ClipToMasks(object, bounds) && bounds.Overlaps(screen);
    }

    void Add(ScreenItem::Kind kind, std::string text, bool interactable, GameObject& object) {
        ScreenBounds bounds;
        if (text.empty() || !VisibleBounds(object, bounds)) return;
        items.push_back({kind, std::move(text), interactable, Ref<GameObject>(&object), bounds});
    }

    void Walk(GameObject& object) {
        if (!object.alive() || !object.activeSelf()) return;
        if (Button* button = object.GetComponent<Button>(); button && button->enabled()) {
            std::string label = button->label();
            Add(ScreenItem::Kind::Button, label.empty() ? object.name() : label, button->IsInteractable(), object);
            return;  // its texts are its label
        }
        if (InputField* field = object.GetComponent<InputField>(); field && field->enabled()) {
            Add(ScreenItem::Kind::InputField, field->shownText(), field->interactable, object);
            return;
        }
        object.ForEachComponent<Text>([&](Text& text) {
            if (text.enabled() && text.color.a > 0) Add(ScreenItem::Kind::Text, text.GetParsedText(), true, object);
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

std::vector<const ScreenItem*> Tappable(const std::vector<ScreenItem>& items) {
    std::vector<const ScreenItem*> tappable;
    for (const ScreenItem& item : items) {
        if (item.tappable()) tappable.push_back(&item);
    }
    return tappable;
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
