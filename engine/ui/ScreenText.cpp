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

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>

namespace engine::ScreenText {
namespace {

// Items whose tops lie this close (in pixels) read as one row.
constexpr float kRowTolerance = 1;
// A cover may fall short of the screen's edges by this much (rounding of the canvas scale).
constexpr float kCoverTolerance = 1;
// A cover this opaque hides what was drawn before it (a popup's backdrop only dims it).
constexpr float kHidingCover = 0.8f;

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

// The object's reading, when it has one that is on.
ScreenReading* ReadingOf(GameObject& object) {
    ScreenReading* reading = object.GetComponent<ScreenReading>();
    return reading && reading->enabled() ? reading : nullptr;
}

// Runs of white space, line breaks among them, as single spaces.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (space && (line.empty() || line.back() == ' ')) continue;
        line += space ? ' ' : c;
    }
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// A bar reads as its value over its maximum: the value over the share of the
// bar that its fill takes, or, for an empty bar, the maximum the game told.
std::string AsBar(const std::string& said, GameObject& bar, const GameObject& fill, int32_t told_maximum) {
    const size_t digits = said.find_first_of("0123456789");
    const RectTransform* bar_rect = bar.rectTransform();
    const RectTransform* fill_rect = fill.rectTransform();
    if (digits == std::string::npos || !bar_rect || !fill_rect || bar_rect->rect().width <= 0) return said;
    const size_t end = said.find_first_not_of("0123456789", digits);
    const std::string number = said.substr(digits, end == std::string::npos ? std::string::npos : end - digits);
    const double share = fill_rect->rect().width / bar_rect->rect().width;
    if (number.size() > 9 || (share <= 0 && told_maximum <= 0)) return said;
    const long maximum = share > 0 ? std::lround(std::stod(number) / share) : told_maximum;
    return said.substr(0, digits) + number + "/" + std::to_string(maximum) +
           (end == std::string::npos ? std::string() : said.substr(end));
}

// What an object and those below it say as one text: the label of its
// picture, its texts, then its children's, a bar as value over maximum.
// `read_a_clock` is set when a clock text (`Text::clock`) is among them.
std::string Said(GameObject& object, bool& read_a_clock) {
    ScreenReading* reading = ReadingOf(object);
    if (reading && reading->role == ScreenReading::Role::Hidden) return {};
    std::string said = reading ? reading->label.value() : std::string();
    const auto add = [&said](const std::string& part) {
        if (part.empty()) return;
        said += (said.empty() ? "" : " ") + part;
    };
    object.ForEachComponent<Text>([&](Text& text) {
        if (!text.enabled()) return;
        read_a_clock = read_a_clock || text.clock;
        add(text.GetReadText());
    });
    for (GameObject* child : object.children()) {
        if (child->activeSelf()) add(Said(*child, read_a_clock));
    }
    if (reading && reading->fill && reading->fill->activeInHierarchy()) said = AsBar(said, object, *reading->fill, reading->maximum);
    return reading && reading->line ? OneLine(said) : said;
}

// Reading order: top to bottom, then left to right.
bool ReadsBefore(const ScreenItem& a, const ScreenItem& b) {
    if (std::fabs(a.bounds.max.y - b.bounds.max.y) > kRowTolerance) return a.bounds.max.y > b.bounds.max.y;
    return a.bounds.min.x < b.bounds.min.x;
}

struct Reader {
    Camera* camera = nullptr;
    std::optional<CameraProjection> projection;  // the camera's, worked out once for the canvas
    ScreenBounds screen;
    int layer = 0;
    ScreenReading::Role role = ScreenReading::Role::Body;  // of the object walked and those below
    std::vector<ScreenItem> items;
    std::optional<size_t> hidden;  // the items drawn before the last cover that all but hides them
    // What the walk placed on the screen: the objects whose graphics it tried
    // as covers, and whether it placed any item (a text, button, field or link).
    std::vector<Ref<GameObject>> covers_tried;
    bool record_covers = true;  // off while the covers of the last walk are tried again
    bool placed_items = false;
    // The clock texts read as items of their own, by index, and whether a
    // clock was read some other way (into a label or a line, or wordless).
    std::vector<std::pair<size_t, Ref<Text>>> clocks;
    bool clocks_elsewhere = false;

    void Through(Camera* canvas_camera) {
        camera = canvas_camera;
        projection.reset();
        if (camera) projection.emplace(*camera);
    }
    const CameraProjection* Projection() const { return projection ? &*projection : nullptr; }

    // How opaque the graphic of the object that takes every tap on the screen
    // (as the pointer's raycast sees it) shows; nullopt when none does.
    std::optional<float> CoverAlpha(GameObject& object) {
        std::optional<float> cover;
        bool tried = false;
        object.ForEachComponent<Graphic>([&](Graphic& graphic) {
            // A text's rect is not what it draws: a big label (a splat near the stage's camera) is no backdrop.
            if (cover || dynamic_cast<Text*>(&graphic) || !graphic.enabled() || !graphic.raycastTarget ||
                !CanvasGroup::BlocksRaycasts(object)) {
                return;
            }
            if (!tried && record_covers) covers_tried.emplace_back(&object);
            tried = true;
            ScreenBounds bounds = RectTransformUtility::ScreenBoundsOf(graphic.rectTransform(), Projection());
            if (Mask::ClipToMasks(object, bounds) && bounds.min.x <= screen.min.x + kCoverTolerance &&
                bounds.min.y <= screen.min.y + kCoverTolerance && bounds.max.x >= screen.max.x - kCoverTolerance &&
                bounds.max.y >= screen.max.y - kCoverTolerance) {
                cover = graphic.color->a * CanvasGroup::EffectiveAlpha(object);
            }
        });
        return cover;
    }

    // Where the object shows, or false when it does not.
    bool VisibleBounds(GameObject& object, ScreenBounds& bounds) {
        placed_items = true;
        RectTransform* rect = object.rectTransform();
        if (!rect || CanvasGroup::EffectiveAlpha(object) <= 0) return false;
        bounds = RectTransformUtility::ScreenBoundsOf(*rect, Projection());
        return Mask::ClipToMasks(object, bounds) && bounds.Overlaps(screen);
    }

    ScreenItem* Add(ScreenItem::Kind kind, std::string text, bool interactable, float alpha, GameObject& object) {
        ScreenBounds bounds;
        if (text.empty() || !VisibleBounds(object, bounds)) return nullptr;
        ScreenItem& item = items.emplace_back();
        item = {kind, std::move(text), interactable, alpha, layer};
        item.role = role;
        item.object = Ref<GameObject>(&object);
        item.bounds = bounds;
        return &item;
    }

    // Each link of a text, as an item a finger taps at its first glyph.
    void AddLinks(const Text& text, GameObject& object) {
        const glm::mat4 to_world = text.rectTransform().localToWorldMatrix();
        for (const Text::LinkSpot& spot : text.LinkSpots()) {
            placed_items = true;
            const glm::vec3 world = glm::vec3(to_world * glm::vec4(spot.local_point, 0, 1));
            const glm::vec2 point = projection ? glm::vec2(projection->WorldToScreenPoint(world)) : glm::vec2(world);
            if (!screen.Contains(point) || !Mask::PassesMasks(object, point)) continue;
            if (ScreenItem* link = Add(ScreenItem::Kind::Link, spot.text, true, TextAlpha(text), object)) {
                link->bounds = {point - glm::vec2(1), point + glm::vec2(1)};
            }
        }
    }

    void AddText(Text& text, GameObject& object) {
        if (!text.enabled() || text.color->a <= 0) return;
        std::string read = text.GetReadText();
        if (text.clock && (read.empty() || !text.LinkSpots().empty())) clocks_elsewhere = true;
        if (ScreenItem* item = Add(ScreenItem::Kind::Text, std::move(read), true, TextAlpha(text), object)) {
            item->clock = text.clock;
            if (text.clock) clocks.emplace_back(items.size() - 1, Ref<Text>(&text));
        }
        AddLinks(text, object);
    }

    void Walk(GameObject& object) {
        if (!object.alive() || !object.activeSelf()) return;
        const ScreenReading* reading = object.GetComponent<ScreenReading>();
        if (reading && !reading->enabled()) reading = nullptr;
        if (reading && reading->role == ScreenReading::Role::Hidden) return;
        const ScreenReading::Role outer = role;
        if (reading) role = reading->role;
        const size_t first = items.size();
        WalkShown(object, reading);
        if (reading && reading->line && !object.GetComponent<Button>()) JoinLine(first, *reading, object);
        if (reading && (reading->order != 0 || reading->readsWith || !reading->mark.value().empty())) {
            for (size_t index = first; index < items.size(); ++index) {
                if (reading->order != 0) items[index].order = reading->order;
                if (reading->readsWith) items[index].reads_with = reading->readsWith;
                // A state shown by colour alone marks what lies below too (a complete achievement's name).
                if (items[index].mark.empty()) items[index].mark = reading->mark.value();
            }
        }
        role = outer;
    }

    // The texts read from `first` on (and what reads as text though it takes
    // taps) become one line after the label, in reading order; the numbered
    // items among them keep lines of their own, after it.
    void JoinLine(size_t first, const ScreenReading& reading, GameObject& object) {
        if (std::erase_if(clocks, [first](const auto& clock) { return clock.first >= first; }) > 0) {
            clocks_elsewhere = true;
        }
        const auto begin = items.begin() + static_cast<std::ptrdiff_t>(first);
        const auto texts =
            std::stable_partition(begin, items.end(), [](const ScreenItem& item) { return !item.printedNumbered(); });
        std::stable_sort(begin, texts, ReadsBefore);
        ScreenItem line{ScreenItem::Kind::Text, reading.label.value(), true, CanvasGroup::EffectiveAlpha(object), layer};
        line.role = role;
        line.object = Ref<GameObject>(&object);
        bool placed = VisibleBounds(object, line.bounds);
        for (auto part = begin; part != texts; ++part) {
            line.text += (line.text.empty() ? "" : " ") + part->text;
            line.alpha = part == begin ? part->alpha : std::max(line.alpha, part->alpha);
            line.bounds = !placed ? part->bounds
                                  : ScreenBounds{glm::min(line.bounds.min, part->bounds.min),
                                                 glm::max(line.bounds.max, part->bounds.max)};
            placed = true;
        }
        items.erase(begin, texts);
        if (placed && !line.text.empty()) items.insert(items.begin() + static_cast<std::ptrdiff_t>(first), std::move(line));
    }


    void CountCover(GameObject& object) {
        if (const std::optional<float> cover = CoverAlpha(object)) {
            ++layer;
            if (*cover >= kHidingCover) hidden = items.size();
        }
    }

    // As a walk that placed no item would read again: nothing but what stands
    // where has changed since, so only the covers it tried are tried again.
    void TryCoversAgain(const std::vector<Ref<GameObject>>& objects) {
        record_covers = false;
        for (const Ref<GameObject>& tried : objects) {
            if (GameObject* object = tried.get()) CountCover(*object);
        }
        record_covers = true;
    }

    void WalkShown(GameObject& object, const ScreenReading* reading) {
        CountCover(object);
        if (Button* button = object.GetComponent<Button>(); button && button->enabled()) {
            // Its texts are its label; without any, it shows nothing a person reads.
            if (ScreenItem* item = Add(ScreenItem::Kind::Button, Said(object, clocks_elsewhere), button->IsInteractable(),
                                       ButtonAlpha(object), object);
                item && reading) {
                item->mark = reading->mark.value();
                item->numbered = reading->numbered.value();
            }
            return;
        }
        if (InputField* field = object.GetComponent<InputField>(); field && field->enabled()) {
            Add(ScreenItem::Kind::InputField, field->shownText(), field->interactable,
                CanvasGroup::EffectiveAlpha(object), object);
            return;
        }
        object.ForEachComponent<Text>([&](Text& text) { AddText(text, object); });
        for (GameObject* child : object.children()) Walk(*child);
    }
};

// Items read with another object go to the end of its line, in reading
// order; with that object off the screen they stay where they lie.
void JoinReadWith(std::vector<ScreenItem>& items) {
    for (auto item = items.begin(); item != items.end();) {
        const auto host = std::find_if(items.begin(), items.end(), [&](const ScreenItem& other) {
            return item->reads_with && other.object == item->reads_with && !other.reads_with;
        });
        if (host == items.end()) {
            ++item;
            continue;
        }
        host->text += " " + OneLine(item->text);
        item = items.erase(item);
    }
}

// Reading order, the hidden items left out, read-with items joined to their lines.
void Arrange(std::vector<ScreenItem>& items, size_t hidden) {
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(hidden, items.size())));
    std::stable_sort(items.begin(), items.end(), ReadsBefore);
    JoinReadWith(items);
}

// How a screen-space canvas is drawn on the screen: its mode, sorting and scale, and its camera's pose and lens.
std::array<float, 27> ProjectionOf(const Canvas& canvas) {
    std::array<float, 27> projection{static_cast<float>(canvas.renderMode), static_cast<float>(canvas.sortingOrder),
                                     canvas.planeDistance, canvas.scaleFactor()};
    if (const Camera* camera = canvas.eventCamera()) {
        const float lens[] = {1, camera->fieldOfView, camera->nearClipPlane, camera->farClipPlane,
                              camera->orthographic ? 1.f : 0.f, camera->orthographicSize, camera->aspect()};
        std::copy(std::begin(lens), std::end(lens), projection.begin() + 4);
        const glm::mat4 pose = camera->transform().localToWorldMatrix();
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) projection[11 + column * 4 + row] = pose[column][row];
        }
    }
    return projection;
}

ScreenBounds WholeScreen() {
    return {{0, 0}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
}

}  // namespace

std::vector<ScreenItem> Read() {
    Reader reader;
    reader.screen = WholeScreen();
    for (Canvas* canvas : UiSystem::Current().RootCanvases()) {
        reader.Through(canvas->eventCamera());
        if (canvas->renderMode == RenderMode::WorldSpace && !reader.camera) continue;
        reader.Walk(canvas->gameObject());
    }
    Arrange(reader.items, reader.hidden.value_or(0));
    return std::move(reader.items);
}

bool Reading::Look() {
    const ScreenBounds screen = WholeScreen();
    const uint64_t changes = ReadableChanges::Count();
    const bool counted = changes_ != changes || screen.max != screen_;
    const uint64_t clock_changes = ReadableChanges::ClockCount();
    const bool ticked = clock_changes != clock_changes_;
    changes_ = changes;
    clock_changes_ = clock_changes;
    screen_ = screen.max;
    const std::vector<Canvas*>& canvases = UiSystem::Current().RootCanvases();
    bool changed = KeepPartsOf(canvases);
    for (size_t index = 0; index < canvases.size(); ++index) {
        Canvas& canvas = *canvases[index];
        CanvasPart& part = parts_[index];
        const bool world = canvas.renderMode == RenderMode::WorldSpace;
        const bool fresh = !part.canvas;
        const std::array<float, 27> projection = world ? std::array<float, 27>{} : ProjectionOf(canvas);
        if (!fresh && !counted && !world && part.projection == projection &&
            (!ticked || ReadClocksAgain(part, changed))) {
            continue;
        }
        part.canvas = Ref<GameObject>(&canvas.gameObject());
        part.projection = projection;
        Reader reader;
        reader.screen = screen;
        reader.Through(canvas.eventCamera());
        std::optional<std::vector<Ref<GameObject>>> covers_tried = std::move(part.covers_tried);
        part.covers_tried.reset();
        if (!fresh && !counted && covers_tried && reader.camera) {
            // A world canvas with nothing on it to read (the stage between splats) under its moving camera.
            reader.TryCoversAgain(*covers_tried);
            reader.covers_tried = std::move(*covers_tried);
        } else if (!world || reader.camera) {
            reader.Walk(canvas.gameObject());
        }
        changed = changed || fresh || reader.items != part.items || reader.layer != part.covers ||
                  reader.hidden != part.hidden_below;
        part.items = std::move(reader.items);
        part.covers = reader.layer;
        part.hidden_below = reader.hidden;
        if (world && reader.camera && !reader.placed_items) part.covers_tried = std::move(reader.covers_tried);
        part.clocks.reset();
        if (!reader.clocks_elsewhere) part.clocks = std::move(reader.clocks);
    }
    if (changed) Combine();
    return changed;
}

// Lines the parts up with the root canvases: a part whose canvas stands where
// it stood is kept, the others start empty. True when the canvases changed.
bool Reading::KeepPartsOf(const std::vector<Canvas*>& canvases) {
    const auto same = [&](size_t index) {
        return index < parts_.size() && parts_[index].canvas.get() == &canvases[index]->gameObject();
    };
    bool all_same = canvases.size() == parts_.size();
    for (size_t index = 0; all_same && index < canvases.size(); ++index) all_same = same(index);
    if (all_same) return false;
    std::vector<CanvasPart> parts(canvases.size());
    for (size_t index = 0; index < canvases.size(); ++index) {
        if (same(index)) parts[index] = std::move(parts_[index]);
    }
    parts_ = std::move(parts);
    return true;
}

// Brings the part's clock texts up to date, as a walk would read them while
// nothing else has changed; false, changing nothing, when one of them can no
// longer be read alone (its item would go or gain a link).
bool Reading::ReadClocksAgain(CanvasPart& part, bool& changed) {
    if (!part.clocks) return false;
    std::vector<std::string> now;
    now.reserve(part.clocks->size());
    for (const auto& [index, clock] : *part.clocks) {
        const Text* text = clock.get();
        if (!text || index >= part.items.size()) return false;
        std::string read = text->GetReadText();
        if (read.empty() || !text->LinkSpots().empty()) return false;
        now.push_back(std::move(read));
    }
    for (size_t at = 0; at < now.size(); ++at) {
        ScreenItem& item = part.items[(*part.clocks)[at].first];
        if (item.text == now[at]) continue;
        item.text = std::move(now[at]);
        changed = true;
    }
    return true;
}

// The canvases' items in one reading, as one walk over them all would read them.
void Reading::Combine() {
    items_.clear();
    size_t hidden = 0;
    int layers = 0;
    for (const CanvasPart& part : parts_) {
        if (part.hidden_below) hidden = items_.size() + *part.hidden_below;
        for (ScreenItem item : part.items) {
            item.layer += layers;
            items_.push_back(std::move(item));
        }
        layers += part.covers;
    }
    Arrange(items_, hidden);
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
        case ScreenItem::Kind::Link:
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
