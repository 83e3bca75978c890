/*
 * Blends the background from one gradient to the next over a set time. SetTargetGradient fixes the
 * current blend as the new start, renders both ends to textures and restarts the timer;
 * FixedUpdate then moves the material's "_Lerp" until the time is up. The menu, dad and mom
 * backgrounds take that path and stop the fuse cycle, while the fuse routine takes it over and
 * over without stopping itself. They all share the two stored gradients, the timer and the last
 * drawn factor, so a new target may arrive in the middle of a blend.
 */
#include "framework/GradientController.h"

#include "engine/graphics/Sprite.h"
#include "framework/ColorSchemeControl.h"
#include "framework/ColorUtils.h"
#include "framework/LogError.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace zorbel {
namespace {

// Serves as both the length of a fuse blend and the wait after starting it, so a full pulse there
// and back takes 0.8 seconds.
constexpr float kFuseHalf = 0.4f;
// The menu gradient's upper colour takes this darkness.
const engine::Color kMenuUpperReference = engine::Color::FromColor32({76, 61, 130, 255});

// Set at start-up, before any World runs; only read afterwards.
MenuColours& RegisteredMenuColours() {
    // A local static is initialised on first use, so a registration made by another source file's
    // static initialiser finds it ready in whatever order the files run.
    static MenuColours colours = nullptr;
    return colours;
}

std::shared_ptr<engine::Texture2D> Render(const engine::Gradient& gradient, int width, int height) {
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    texture->filter_mode = engine::FilterMode::Bilinear;
    // With bilinear filtering a repeating texture would mix the first and last colours at the
    // edges; clamping keeps the two ends apart.
    texture->wrap_mode = engine::TextureWrapMode::Clamp;
    // One side is expected to be 1, and the loop runs along the other: 128 x 1 walks x from 0 to
    // 127, 1 x 64 walks y from 0 to 63. A 1 x 1 texture has steps = 0, and the test below avoids
    // dividing by it.
    const int steps = std::max(width, height) - 1;
    for (int i = 0; i <= steps; ++i) {
        const float time = steps == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps);
        texture->SetPixel(width > 1 ? i : 0, width > 1 ? 0 : i, gradient.Evaluate(time));
    }
    texture->Apply();
    return texture;
}

}  // namespace

bool RegisterMenuColours(MenuColours colours) {
    if (RegisteredMenuColours()) return false;
    RegisteredMenuColours() = colours;
    return true;
}

std::shared_ptr<engine::Texture2D> GradientController::RenderGradientTexture(const engine::Gradient& gradient) {
    return Render(gradient, gradient_texture_width, 1);
}

// Null means there is nothing to paint on yet; callers then skip the material but still update
// their own state.
engine::Material* GradientController::BackgroundMaterial() const {
    return background ? background->material.get() : nullptr;
}

void GradientController::SetTargetGradient(const engine::Gradient& gradient_B, float duration, bool cancel_fuse_cycle) {
    if (cancel_fuse_cycle) StopRoutine(cycle_fuse_gradient_routine);
    // FixedUpdate divides by this, so a duration of 0 becomes 0.01 and the blend ends almost at
    // once.
    gradientTransitionDuration = std::max(duration, 0.01f);
    // A transition starts from whatever blend was last on screen; "not drawn" counts as its end.
    const float drawn = last_draw_gradient_percentage == not_drawn_yet ? 1.0f : last_draw_gradient_percentage;
    // Reads the old target, so it must run before the next line replaces it. A blend interrupted
    // at 0.4 starts anew from the mix 40 percent of the way between the old pair.
    animated_gradient_A = Lerp(animated_gradient_A, animated_gradient_B, drawn);
    animated_gradient_B = gradient_B;
    animate_gradient_timer.Restart();
    // 999 is far from any real factor, so the first FixedUpdate is sure to pass its 0.01 test and
    // draw.
    last_draw_gradient_percentage = not_drawn_yet;
    animate_gradient_now = true;
    _currentGradientTexA = RenderGradientTexture(animated_gradient_A);
    _currentGradientTexB = RenderGradientTexture(animated_gradient_B);
    if (engine::Material* material = BackgroundMaterial()) {
        material->SetTexture("_GradientTexA", _currentGradientTexA);
        material->SetTexture("_GradientTexB", _currentGradientTexB);
        // At 0 the material shows texture A, the blend just fixed as the start, so the picture
        // does not jump.
        material->SetFloat("_Lerp", 0);
    }
}

// Both ends become the same gradient and share one texture, so the picture is the same at any
// "_Lerp", even if a transition is still counting. A later SetTargetGradient also starts from this
// gradient.
void GradientController::InstantAssignGradient(const engine::Gradient& gradient) {
    animated_gradient_A = gradient;
    animated_gradient_B = gradient;
    _currentGradientTexA = RenderGradientTexture(gradient);
    _currentGradientTexB = _currentGradientTexA;
    if (engine::Material* material = BackgroundMaterial()) {
        material->SetTexture("_GradientTexA", _currentGradientTexA);
        material->SetTexture("_GradientTexB", _currentGradientTexB);
        material->SetFloat("_Lerp", 1);
    }
}

void GradientController::FixedUpdate() {
    if (!animate_gradient_now) return;
    // The share of the duration that has passed, which may exceed 1: 0.1 seconds of a 0.4 second
    // blend gives 0.25.
    const float f = static_cast<float>(animate_gradient_timer.ElapsedSeconds()) / gradientTransitionDuration;
    if (std::fabs(f - last_draw_gradient_percentage) > 0.01f) {
        const float drawn = std::clamp(f, 0.0f, 1.0f);
        if (engine::Material* material = BackgroundMaterial()) material->SetFloat("_Lerp", drawn);
        last_draw_gradient_percentage = drawn;
    }
    // Stands outside the 0.01 test so that the transition ends even on a step that draws nothing.
    if (f >= 1) animate_gradient_now = false;
}

void GradientController::SetTargetGradientMenu() {
    // A copy, so replacing it below leaves the scheme untouched. It stays in use when no source is
    // registered or the source has no colours.
    engine::Gradient menu = ColorSchemeControl::Current().menu_gradient;
    const MenuColours colours = RegisteredMenuColours();
    if (const std::optional<std::string> clip_colours = colours ? colours() : std::nullopt) {
        engine::Color a, b;
        if (engine::Status loaded = ColorUtils::LoadTwoColors(*clip_colours, a, b); loaded) {
            menu = GetGradientFromColors(a, b);
        } else {
            // The scheme's own menu gradient stands in for a clip without colours.
            LogError(loaded.error().message);
        }
    }
    SetTargetGradient(menu, 1, true);
}

void GradientController::SetTargetGradientDad(float duration) {
    SetTargetGradient(ColorSchemeControl::Current().dad_gradient, duration, true);
}

void GradientController::SetTargetGradientMom(float duration) {
    SetTargetGradient(ColorSchemeControl::Current().mom_gradient, duration, true);
}

engine::Gradient GradientController::GetGradientFromColors(const engine::Color& colA, const engine::Color& colB) {
    engine::Gradient gradient;
    // The lower colour is used as given and only the upper one is matched for darkness. Its key
    // sits at 0.7, not at the top edge, and the alpha keys are those of a fresh gradient.
    gradient.SetKeys({{colA, 0}, {ColorUtils::MatchDarkness(colB, kMenuUpperReference), 0.7f}}, gradient.alpha_keys());
    return gradient;
}

// Builds a gradient with a key at each time where either input has one, so no bend of either is
// lost: keys at 0 and 1 mixed with keys at 0, 0.7 and 1 give 0, 0.7 and 1. t is clamped to 0..1,
// and the result is in Blend mode whatever the inputs use.
engine::Gradient GradientController::Lerp(const engine::Gradient& g1, const engine::Gradient& g2, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    std::vector<float> times;
    for (const auto* g : {&g1, &g2}) {
        for (const auto& key : g->color_keys()) times.push_back(key.time);
        for (const auto& key : g->alpha_keys()) times.push_back(key.time);
    }
    // unique drops only neighbouring equals, so the sort has to come first. Times are compared
    // exactly; nearly equal ones both stay.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    std::vector<engine::GradientColorKey> colors;
    std::vector<engine::GradientAlphaKey> alphas;
    for (float x : times) {
        const engine::Color c1 = g1.Evaluate(x);
        const engine::Color c2 = g2.Evaluate(x);
        const engine::Color c{c1.r + (c2.r - c1.r) * t, c1.g + (c2.g - c1.g) * t, c1.b + (c2.b - c1.b) * t,
                              c1.a + (c2.a - c1.a) * t};
        colors.push_back({c, x});
        alphas.push_back({c.a, x});
    }
    return engine::Gradient(std::move(colors), std::move(alphas), engine::GradientMode::Blend);
}

void GradientController::CycleFuseGradient() {
    cycling_fuse_gradient = true;
    // The old routine is stopped first, or two would run at once and set targets against each
    // other.
    StopRoutine(cycle_fuse_gradient_routine);
    cycle_fuse_gradient_routine = StartRoutine(CycleFuseGradientRoutine());
}

engine::Routine GradientController::CycleFuseGradientRoutine() {
    // The last argument must be false throughout this routine: true would stop the very routine
    // that is making the call. The scheme is read anew each time, so a changed scheme shows from
    // the next half pulse.
    SetTargetGradient(ColorSchemeControl::Current().fuse_gradient, kFuseHalf, false);
    co_await engine::Wait(kFuseHalf);
    // Has no end of its own; it runs until SetTargetGradient is called with cancel_fuse_cycle or
    // the cycle is restarted.
    for (;;) {
        SetTargetGradient(ColorSchemeControl::Current().fuse_gradient2, kFuseHalf, false);
        co_await engine::Wait(kFuseHalf);
        SetTargetGradient(ColorSchemeControl::Current().fuse_gradient, kFuseHalf, false);
        co_await engine::Wait(kFuseHalf);
    }
}

void GradientController::GenerateAndAssignVerticalGradient(const engine::Gradient& gradient, engine::Image& assign_to,
                                                          int w) {
    // A w of 0 or less is raised to 1, which gives a single pixel of the colour at time 0.
    std::shared_ptr<engine::Texture2D> texture = Render(gradient, 1, std::max(w, 1));
    // The image's colour tints its sprite, so white is needed for the gradient to show unchanged.
    assign_to.color = engine::Color::white();
    assign_to.sprite = engine::Sprite::Create(std::move(texture), glm::vec2(0, 0));
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::GradientController);
