#pragma once
// The screen as a person reading it would tell it: the visible texts,
// buttons and input fields of the World's canvases, top to bottom, then left
// to right. Visible means active in the hierarchy, on the screen, inside its
// masks, with canvas-group alpha above 0 (and, for a text, a colour that is
// not fully transparent). A button is named by the texts inside it. The
// terminal front end and the end-to-end tests read the screen through this.
//
// The game says what the layout cannot (`ScreenReading`): a picture's
// meaning, a layer's title and closing buttons, a state shown by colour;
// what it marks hidden is left out, and so is a button that shows no words.
// A link inside a text is an item of its own, tapped at its first glyph.
//
// Layers: a graphic that takes hits over the whole screen (a popup's
// backdrop, a loading cover) stops every tap meant for what was drawn before
// it. Items drawn after such a cover are one layer up; only the top layer's
// items can be reached by a finger. A cover that all but hides what lies
// under it (at least 80 % opaque, a screen of its own over the last one)
// leaves what was drawn before it out.
#include "engine/scene/Object.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScreenReading.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Text;

struct ScreenItem {
    enum class Kind { Text, Button, InputField, Link };
    Kind kind = Kind::Text;
    std::string text;  // the shown text, a button's label, a field's text or placeholder, a link's text
    bool interactable = true;
    // How opaque it shows, 0 to 1: the canvas groups' alpha times the text's
    // colour alpha (a button: its most opaque label text).
    float alpha = 1;
    // How many screen-wide covers were drawn before it (see above).
    int layer = 0;
    // A text that changes with time alone (`Text::clock`).
    bool clock = false;
    ScreenReading::Role role = ScreenReading::Role::Body;
    std::string mark;       // a state the game shows by colour alone
    bool numbered = true;   // false: printed as a line, though a label tap reaches it
    int order = 0;          // `ScreenReading::order`
    Ref<GameObject> reads_with;  // `ScreenReading::readsWith`, when its line was not on the screen
    Ref<GameObject> object;
    ScreenBounds bounds;  // screen pixels, cut to the masks
    glm::vec2 center() const { return (bounds.min + bounds.max) * 0.5f; }
    bool tappable() const { return kind != Kind::Text; }
    bool printedNumbered() const { return tappable() && numbered && role != ScreenReading::Role::Title; }
    friend bool operator==(const ScreenItem&, const ScreenItem&) = default;
};

namespace ScreenText {

// The current screen of the calling thread's World.
std::vector<ScreenItem> Read();

// A reading kept from look to look, which reads again only what may have
// changed: a screen-space canvas after a counted change (ReadableChanges), a
// change of the screen's size or of how the canvas is projected; a
// world-space canvas on every look, since what stands in 3D moves uncounted
// (the stage's orbiting camera, figures turning to face it): wholly when
// something was counted or it had items, else by trying its covers again.
class Reading {
public:
    // Brings the reading up to date with the calling thread's World; true
    // when its items differ from the last look's.
    bool Look();
    const std::vector<ScreenItem>& items() const { return items_; }

private:
    // One root canvas's items, their layers counted from the canvas's first.
    struct CanvasPart {
        Ref<GameObject> canvas;
        // How a screen-space canvas is drawn: its mode, sorting and scale, and
        // its camera's lens and pose (all 0 for a world canvas).
        std::array<float, 27> projection{};
        std::vector<ScreenItem> items;
        int covers = 0;                     // screen-wide covers in it
        std::optional<size_t> hidden_below;  // its items before its last hiding cover
        // A world canvas whose last walk placed no item: the objects whose
        // graphics it tried as covers, all that its camera's moves can change
        // until a counted change.
        std::optional<std::vector<Ref<GameObject>>> covers_tried;
        // Its clock texts (`Text::clock`) by the index of their items, read
        // again alone when only clocks have ticked; none when a clock is read
        // into another item (a label, a line) or shows no words.
        std::optional<std::vector<std::pair<size_t, Ref<Text>>>> clocks;
        friend bool operator==(const CanvasPart&, const CanvasPart&) = default;
    };
    void Combine();
    bool KeepPartsOf(const std::vector<Canvas*>& canvases);
    static bool ReadClocksAgain(CanvasPart& part, bool& changed);

    std::optional<uint64_t> changes_;  // the count at the last look; none before the first
    uint64_t clock_changes_ = 0;       // ReadableChanges::ClockCount() at the last look
    glm::vec2 screen_{0};
    std::vector<CanvasPart> parts_;
    std::vector<ScreenItem> items_;
};

// One line per text line; buttons and fields numbered from 1 in order, as
// "tap N" takes them: "[2] Save" ("[2] Save (disabled)"), "[3] <name>".
std::string Format(const std::vector<ScreenItem>& items);

// The tappable items in their printed order.
std::vector<const ScreenItem*> Tappable(const std::vector<ScreenItem>& items);

// What a finger's tap at the item's middle lands on when that is neither the
// item nor a part of it (a text or picture drawn over it that takes hits);
// null when the tap reaches the item.
const GameObject* TapTakenBy(const ScreenItem& item);

}  // namespace ScreenText
}  // namespace engine
