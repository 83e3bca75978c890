#pragma once
// Pointer and key state of one World, frame by frame. Nothing reads a real
// device: tests and the terminal front end inject events, which take effect
// at the start of the next frame, as a device's would.
#include <glm/vec2.hpp>

#include <deque>
#include <set>
#include <string>

namespace engine {

// Keys by name: "w", "a", "space", "return", "escape", "backspace" ... as the
// front end and tests name them.
using KeyCode = std::string;

class Input {
public:
    // The input of the calling thread's World.
    static Input& Current();

    // Injection.
    void InjectPointerDown(glm::vec2 screen_position);
    void InjectPointerMove(glm::vec2 screen_position);
    void InjectPointerUp(glm::vec2 screen_position);
    void InjectKeyDown(const KeyCode& key);
    void InjectKeyUp(const KeyCode& key);
    bool HasPendingEvents() const { return !pending_.empty(); }

    // Applies the events of one frame. Down and up of one tap land in two
    // frames, so a reader of the held state sees the press.
    void BeginFrame();

    // Pointer (button 0 is the only one: a finger).
    bool GetMouseButtonDown() const { return pressed_this_frame_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return released_this_frame_; }
    glm::vec2 mousePosition() const { return position_; }
    glm::vec2 pointerDelta() const { return delta_; }

    bool GetKeyDown(const KeyCode& key) const { return keys_down_.count(key) > 0; }
    bool GetKey(const KeyCode& key) const { return keys_held_.count(key) > 0; }
    bool GetKeyUp(const KeyCode& key) const { return keys_up_.count(key) > 0; }

private:
    struct Event {
        enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } kind;
        glm::vec2 position{};
        KeyCode key;
    };
    void Apply(const Event& event);

    std::deque<Event> pending_;
    bool pressed_this_frame_ = false;
    bool released_this_frame_ = false;
    bool held_ = false;
    glm::vec2 position_{};
    glm::vec2 delta_{};
    std::set<KeyCode> keys_down_, keys_held_, keys_up_;
};

}  // namespace engine
