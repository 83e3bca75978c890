#pragma once
// Where the arena stats popup's second page puts its four move boxes: each
// box as high as its text plus a border, stacked downwards without gaps and
// centred on 0, the page's header above them, its buttons below, all moved up
// by a fixed amount, and the popup sized to hold them. Plain rules.
#include <array>
#include <cstddef>

namespace zorbel {

struct MoveBoxLayout {
    std::array<float, 4> box_y{};
    float header_y = 0;
    float buttons_y = 0;
    float popup_height = 0;
};

inline constexpr float move_box_border_extra_h = 60;
inline constexpr float move_box_spacing = 0;
inline constexpr float move_box_width = 790;

// `text_heights`: the rendered heights of the four boxes' texts.
MoveBoxLayout LayOutMoveBoxes(const std::array<float, 4>& text_heights);

}  // namespace zorbel
