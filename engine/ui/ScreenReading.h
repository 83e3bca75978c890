#pragma once
// What the screen reader (ScreenText) cannot tell from what an object draws,
// said by the game on the object itself: what its picture shows, the place
// its items take in their layer's reading, a state it shows only by colour,
// and which items read together as one line. Its role holds for everything
// below it.
#include "engine/core/ReadableChanges.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace engine {

class GameObject;

class ScreenReading : public Component {
    ENGINE_COMPONENT(ScreenReading, Component)
public:
    enum class Role {
        Body = 0,     // read where it lies
        Title = 1,    // its layer's title, read first, as a line of text even where it takes taps
        Closing = 2,  // read after the rest of its layer (a popup's OKAY)
        Hidden = 3,   // shows nothing a person reads (a decoration's digits)
    };
    Role role = Role::Body;
    // What its picture shows, read before its texts ("REFRESH" for an icon).
    Readable<std::string> label;
    // A state it shows by colour or picture alone ("chosen", "dead").
    Readable<std::string> mark;
    // Its label and the texts below it read as one line (a picture with its count).
    bool line = false;
    // False: printed as a line though it takes taps, which a label tap alone reaches (a fallen fighter).
    Readable<bool> numbered = true;
    // Lines of the same screen that carry an order read in that order, in the
    // places they take together (a battle's fighters, allies first, whatever
    // the stage's depth sorting does to their rows). 0: no order.
    int32_t order = 0;
    // Read at the end of that object's line rather than where it lies (a hit
    // splat floating over its fighter).
    Ref<GameObject> readsWith;
    // A bar: the first number among its texts is the current value, and the
    // share of its own width that this object's width takes tells the
    // maximum ("22/30").
    Ref<GameObject> fill;
    // The bar's maximum where the fill cannot tell it (an empty bar, a fallen
    // fighter's "0/20"); 0: none known.
    Readable<int32_t> maximum = 0;

    // The object's reading, added when it has none (the game says it as it draws).
    static ScreenReading& On(GameObject& object);

    static void Reflect(TypeBuilder<ScreenReading>& type);
};

}  // namespace engine
