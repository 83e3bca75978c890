/*
 * Queues injected pointer and key events and plays them out frame by frame. The Inject calls only
 * append to pending_; BeginFrame clears the one-frame state and then passes Apply as many events
 * as one frame may take. The rest wait, in order, for later frames.
 */
#include "engine/ui/Input.h"

namespace engine {

void Input::InjectPointerDown(glm::vec2 p) { pending_.push_back({Event::Kind::PointerDown, p, {}}); }
void Input::InjectPointerMove(glm::vec2 p) { pending_.push_back({Event::Kind::PointerMove, p, {}}); }
void Input::InjectPointerUp(glm::vec2 p) { pending_.push_back({Event::Kind::PointerUp, p, {}}); }
void Input::InjectKeyDown(const KeyCode& key) { pending_.push_back({Event::Kind::KeyDown, {}, key}); }
void Input::InjectKeyUp(const KeyCode& key) { pending_.push_back({Event::Kind::KeyUp, {}, key}); }

void Input::BeginFrame() {
    // Down and up marks last one frame, while held_ and keys_held_ carry over until a release.
    pressed_this_frame_ = released_this_frame_ = false;
    keys_down_.clear();
    keys_up_.clear();
    const glm::vec2 before = position_;
    bool pointer_used = false;
    std::set<KeyCode> keys_used;
    // At most one pointer event and one event per key in a frame, so that a
    // press, each step of a drag and a release are each seen by a frame.
    while (!pending_.empty()) {
        const Event& event = pending_.front();
        const bool is_key = event.kind == Event::Kind::KeyDown || event.kind == Event::Kind::KeyUp;
        // Stops at the first event that doesn't fit instead of skipping it, which keeps the order.
        // A pointer down, a key down and a pointer up take two frames: the first two share one,
        // the up waits.
        if (is_key ? !keys_used.insert(event.key).second : pointer_used) break;
        pointer_used = pointer_used || !is_key;
        Apply(event);
        // Removed only after Apply, because `event` refers to the queue's front.
        pending_.pop_front();
    }
    // A jump counts as well: a press at x = 100 after a release at x = 40 gives a delta of 60.
    delta_ = position_ - before;
}

void Input::Apply(const Event& event) {
    switch (event.kind) {
    case Event::Kind::PointerDown:
        pressed_this_frame_ = held_ = true;
        position_ = event.position;
        break;
    case Event::Kind::PointerMove:
        position_ = event.position;
        break;
    case Event::Kind::PointerUp:
        released_this_frame_ = true;
        held_ = false;
        position_ = event.position;
        break;
    case Event::Kind::KeyDown:
        keys_down_.insert(event.key);
        keys_held_.insert(event.key);
        break;
    case Event::Kind::KeyUp:
        keys_up_.insert(event.key);
        keys_held_.erase(event.key);
        break;
    }
}

}  // namespace engine
