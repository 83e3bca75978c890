/*
 * Stacks the four boxes from the top down around 0, then derives the header, the buttons and the
 * popup height from half the stack's height.
 */
#include "framework/MoveBoxLayout.h"

namespace zorbel {

MoveBoxLayout LayOutMoveBoxes(const std::array<float, 4>& text_heights) {
    constexpr float b = move_box_border_extra_h;
    constexpr float s = move_box_spacing;
    constexpr float shift_up = 50;
    float total = 3 * s;
    for (const float h : text_heights) total += h + b;
    const float half = total / 2;

    MoveBoxLayout layout;
    // Four texts of 100 make boxes of 160 and half = 320, so the centres are 240, 80, -80 and -240
    // before the shift.
    layout.box_y[0] = half - (text_heights[0] + b) / 2;
    for (std::size_t k = 1; k < text_heights.size(); ++k) {
        layout.box_y[k] = layout.box_y[k - 1] - ((text_heights[k - 1] + b) / 2 + s + (text_heights[k] + b) / 2);
    }
    for (float& y : layout.box_y) y += shift_up;
    layout.header_y = half + 90 + shift_up;
    layout.buttons_y = -(half + 150) + shift_up;
    layout.popup_height = (half + 90) * 2 + 320;
    return layout;
}

}  // namespace zorbel
