#pragma once
// The background behind every screen: a vertical gradient from the bottom
// edge (time 0) to the top edge (time 1). A change of screen blends the old
// gradient into the new one: each gradient is rendered once into a 128 x 1
// texture and the background material mixes the two by "_Lerp", so a running
// transition costs one property write per fixed step, and none while the
// factor moved by 0.01 or less. While two animals are combined the background
// pulses between the scheme's two fuse gradients. The menu's gradient takes
// the colours of the clip the menu shows first, which the video player
// registers from its own file (ZORBEL_GIVES_MENU_COLOURS below).
#include "engine/graphics/Gradient.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <memory>
#include <optional>
#include <string>

namespace zorbel {

class GradientController : public engine::Component {
    ENGINE_COMPONENT(GradientController, engine::Component)

public:
    static inline thread_local engine::Ref<GradientController> Instance;

    static constexpr int gradient_texture_width = 128;
    static constexpr float not_drawn_yet = 999;

    // The image the gradient paints, one of the hub's scene references, set when the hub binds.
    engine::Ref<engine::Image> background;
    bool animate_gradient_now = false;
    engine::Gradient animated_gradient_A;
    engine::Gradient animated_gradient_B;
    float last_draw_gradient_percentage = not_drawn_yet;
    engine::Stopwatch animate_gradient_timer;
    float gradientTransitionDuration = 1;
    std::shared_ptr<engine::Texture2D> _currentGradientTexA;
    std::shared_ptr<engine::Texture2D> _currentGradientTexB;
    bool cycling_fuse_gradient = false;
    engine::RoutineHandle cycle_fuse_gradient_routine;

    void SetTargetGradient(const engine::Gradient& gradient_B, float duration, bool cancel_fuse_cycle);
    void InstantAssignGradient(const engine::Gradient& gradient);
    void SetTargetGradientMenu();
    // The pick screens' backgrounds from the scheme, stopping the fuse cycle.
    void SetTargetGradientDad(float duration);
    void SetTargetGradientMom(float duration);
    void CycleFuseGradient();

    static engine::Gradient GetGradientFromColors(const engine::Color& colA, const engine::Color& colB);
    static engine::Gradient Lerp(const engine::Gradient& g1, const engine::Gradient& g2, float t);
    // Paints `assign_to` with the gradient as a 1 x w picture, time 0 at the bottom row.
    static void GenerateAndAssignVerticalGradient(const engine::Gradient& gradient, engine::Image& assign_to, int w);
    // The 128 x 1 texture of a gradient: pixel i holds its colour at i / 127.
    static std::shared_ptr<engine::Texture2D> RenderGradientTexture(const engine::Gradient& gradient);

protected:
    void FixedUpdate() override;

private:
    engine::Routine CycleFuseGradientRoutine();
    // The background image's own material copy, or null before start-up made it.
    engine::Material* BackgroundMaterial() const;
};

// The two-colour text ("#RRGGBB,#RRGGBB") of the menu's first clip; none while no player is bound.
using MenuColours = std::optional<std::string> (*)();
// Done at start-up by ZORBEL_GIVES_MENU_COLOURS; one source, a second is refused (false).
bool RegisterMenuColours(MenuColours colours);

}  // namespace zorbel

// In the video player's .cpp, outside any namespace.
#define ZORBEL_GIVES_MENU_COLOURS(Function)                                                                 \
    namespace {                                                                                             \
    [[maybe_unused]] const bool zorbel_menu_colours_registered = ::zorbel::RegisterMenuColours(Function);   \
    }
