#pragma once
// A vertical list the player drags with a finger. A short touch is a click on
// a cell, a flick leaves the list coasting with decaying speed, and the scroll
// bar's thumb and skipper buttons jump to a position. Long lists recycle a
// fixed grid of cells (NibGeneric): a cell that leaves the band at one end
// jumps to the other and takes the index of the entry that belongs there.
//
// The scroll offset is the anchored y of `scroll_parent_`: 0 at the top,
// growing towards the end. Pointer positions are in the list's own units.
// Input is read per frame, motion applied per fixed step.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace zorbel {

class ScrollRegion : public engine::Component {
    ENGINE_COMPONENT(ScrollRegion, engine::Component)

public:
    // The pointer as the list sees it in one frame, in the list's units.
    struct Pointer {
        bool down = false;  // pressed this frame
        bool held = false;
        bool up = false;    // released this frame
        glm::vec3 position{0};
    };

    // The largest pointer travel between press and release that is still a click.
    static constexpr float max_clickdrag = 70;
    static constexpr int track_n_frames = 3;
    static constexpr float min_boost = 7;
    static constexpr float velocity_decay = 0.93f;

    engine::Ref<engine::RectTransform> scroll_parent_;
    bool uses_skippers = false;
    engine::Ref<engine::RectTransform> nib;
    engine::Ref<engine::RectTransform> nib_bg_strip;
    engine::Ref<engine::GameObject> skippers_parent;

    bool dynamic_nibs = false;
    int32_t n_dynamic_rows_upwards = 0;
    int32_t n_dynamic_rows_downwards = 0;
    int32_t n_dynamic_nibs_per_row = 4;
    float dynamic_nib_spacing = 250;
    engine::Ref<engine::GameObject> dynamic_nib_template;
    float dynamic_nibs_origin_x = 0;
    float dynamic_nibs_origin_y = 0;
    float dynamic_nibs_min_y = 0;
    float dynamic_nibs_max_y = 0;
    bool dynamic_nibs_minmax_set = false;
    std::vector<engine::Ref<engine::GameObject>> instantiated_dynamic_nibs;

    float max_scroll = 0;

    bool pressed_nib_skip = false;
    glm::vec3 drag_start{0};
    float scroll_velocity = 0;
    std::array<float, track_n_frames> velocity_entries{};

    // Where the pointer comes from: the World's pointer unless a test puts its own in.
    std::function<Pointer()> pointer_source;
    // Extra room below a grid row (level badges of the animal grid); none by default.
    std::function<float(int32_t row)> extra_row_spacing;

    bool scroll_enabled() const { return scroll_enabled_cache; }
    // A finger already down when the list becomes scrollable must lift first.
    void set_scroll_enabled(bool enabled);
    void DisableScroll() { set_scroll_enabled(false); }

    float ScrollOffset() const;
    void SetScrollOffset(float offset);

    void Initialize();
    void CreateDynamicNibs();
    void DestroyDynamicNibs();
    void SetMaxScrollSimple(int32_t n_rows);
    void ChangeScrollBarHeight(float new_height);
    void UpdateNibPosition();
    void ClampScroller();
    void StopScrollVelocity();
    void PressNibSkip(float percentage);
    // The pointer of the latest frame in the list's units.
    glm::vec3 GetScaledMousePosition() const { return last_pointer_.position; }
    void JumpNibs();

    // The per-frame input step and the per-fixed-step motion, with the pointer given.
    void HandlePointer(const Pointer& pointer);
    void HandleFixedStep(const Pointer& pointer);

    static void Reflect(engine::TypeBuilder<ScrollRegion>& type);

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    Pointer ReadWorldPointer() const;
    bool InputBlocked() const;
    void DragThumb(float dy);
    void TrackVelocity(const glm::vec3& pointer);
    void BoostVelocity();
    void ClearVelocitySamples() { velocity_entries.fill(0); }
    float StripHeight() const;

    bool scroll_enabled_cache = false;
    bool must_release_before_scroll = false;
    glm::vec3 prev_measured_scroll_position{0};
    glm::vec3 prev_mouse_position{0};
    bool just_registered_click = false;
    bool mouse_down = false;
    float last_jump_pos = 0;
    float jump_threshold = 0;
    Pointer last_pointer_;
};

}  // namespace zorbel
