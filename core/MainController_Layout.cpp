// What the colour scheme paints on the hub's screens beyond their own
// painters: the background image and the reveal's stars area.
#include "core/MainController.h"

#include "core/AnimalAnimationCommands.h"
#include "core/BreedControl.h"
#include "engine/graphics/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/ColorSchemeControl.h"

#include <memory>

namespace zorbel {

void MainController::ReflectLayout(engine::TypeBuilder<MainController>& type) {
    type.Field("background_gradient_img", &MainController::background_gradient_img)
        .Field("mat_animated_gradient", &MainController::mat_animated_gradient);
}

namespace {

// The background draws the scheme's gradients from its own copy of the shipped
// material, which the gradient controller writes to; the reveal's stars sit on
// the scheme's panel colour.
void PaintWithScheme(const ColorSchemeTemplate& scheme) {
    MainController* hub = MainController::Instance.get();
    if (!hub) return;
    if (engine::Image* background = hub->background_gradient_img.get()) {
        background->material = hub->mat_animated_gradient ? std::make_shared<engine::Material>(*hub->mat_animated_gradient)
                                                          : std::make_shared<engine::Material>();
        background->sprite = nullptr;
    }
    const BreedControl* breed = BreedControl::Instance.get();
    if (!breed) return;
    if (const AnimalAnimationCommands* reveal = breed->animal_animation_commands.get()) {
        if (reveal->stars_bg) reveal->stars_bg->color = scheme.stars_area_bg;
    }
}

}  // namespace
}  // namespace zorbel

ZORBEL_PAINTS_WITH_SCHEME(&zorbel::PaintWithScheme);
