// What the background, the colour scheme and the layout routines place or
// paint on the hub's screens: the background image, the info panel's
// background, the big result picture and its masks.
#include "core/MainController.h"

#include "engine/graphics/Material.h"
#include "engine/ui/Image.h"
#include "engine/text/Text.h"
#include "framework/MaskUtil.h"
#include "framework/ScreenResolutionUtils.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zorbel {

void MainController::ReflectLayout(engine::TypeBuilder<MainController>& type) {
    type.Field("background_gradient_img", &MainController::background_gradient_img)
        .Field("mat_animated_gradient", &MainController::mat_animated_gradient)
        .Field("infobar_bg", &MainController::infobar_bg)
        .Field("breed_result_graphic", &MainController::breed_result_graphic)
        .Field("breed_result_graphic_tablet", &MainController::breed_result_graphic_tablet)
        .Field("result_mask", &MainController::result_mask)
        .Field("result_mask_tablet", &MainController::result_mask_tablet);
}

void MainController::AssignAnimalGraphicsMask() {
    constexpr int kMaskSize = 1024;
    if (ScreenResolutionUtils::is_tablet()) {
        if (tablet_mask_set || !result_mask_tablet) return;
        result_mask_tablet->sprite = MaskUtil::CreateFullCircleMask(kMaskSize, engine::FilterMode::Point, 1);
        tablet_mask_set = true;
    } else {
        if (regular_mask_set || !result_mask) return;
        result_mask->sprite = MaskUtil::CreateHalfCircleMask(kMaskSize, engine::FilterMode::Point);
        regular_mask_set = true;
    }
}

void MainController::LoadTwoColors(const std::string& line, engine::Color& firstColor, engine::Color& secondColor) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto comma = line.find(',', from);
        parts.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (parts.size() != 2) {
        throw std::invalid_argument("Expected exactly two colors separated by a comma, got " +
                                    std::to_string(parts.size()) + " parts. Full string=" + line);
    }
    engine::Color* out[2] = {&firstColor, &secondColor};
    for (size_t i = 0; i < 2; ++i) {
        const auto parsed = engine::ParseHtmlColor(parts[i]);
        if (!parsed) throw std::invalid_argument("Invalid HTML color string: '" + parts[i] + "'");
        *out[i] = *parsed;
    }
}

}  // namespace zorbel
