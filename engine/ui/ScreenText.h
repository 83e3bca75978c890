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

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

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
};

namespace ScreenText {

// The current screen of the calling thread's World.
std::vector<ScreenItem> Read();

// What a reading depends on: the counted changes (ReadableChanges), the
// screen's size, and how each root canvas is projected (its camera, and
// where a world canvas and its camera stand: 3D moves are not counted).
// Two equal versions read the same screen.
struct Version {
    uint64_t changes = 0;
    std::vector<float> projection;
    friend bool operator==(const Version&, const Version&) = default;
};
Version CurrentVersion();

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
