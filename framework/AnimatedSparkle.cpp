/*
 * Steps an image through a list of sprites at fixed-step rate and can change its colour after each
 * full pass. Start copies the frame list from the shared control and then picks the starting
 * frame, and FixedUpdate does the stepping. The colours come from one process-wide palette
 * function, which is asked again at each use.
 */
#include "framework/AnimatedSparkle.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "framework/AnimatedSparkleControl.h"
#include "framework/LogError.h"

#include <string>

namespace zorbel {
namespace {

// Set at start-up, before any World runs; only read afterwards.
SparklePalette& RegisteredPalette() {
    // A static inside the function is ready on its first call, so registration from another file's
    // static initialiser works in whatever order those run.
    static SparklePalette palette = nullptr;
    return palette;
}

std::span<const engine::Color> Palette() {
    const SparklePalette palette = RegisteredPalette();
    return palette ? palette() : std::span<const engine::Color>();
}

}  // namespace

bool RegisterSparklePalette(SparklePalette palette) {
    if (RegisteredPalette()) return false;
    RegisteredPalette() = palette;
    return true;
}

void AnimatedSparkle::Reflect(engine::TypeBuilder<AnimatedSparkle>& type) {
    type.Field("img", &AnimatedSparkle::img)
        .Field("animation_type_", &AnimatedSparkle::animation_type_)
        .Field("override_frame", &AnimatedSparkle::override_frame)
        .Field("randomize_color", &AnimatedSparkle::randomize_color)
        .Method("ResetFrame", &AnimatedSparkle::ResetFrame);
}

void AnimatedSparkle::Start() {
    // Without a control the frame list stays as it was, and FixedUpdate reports it if it is empty.
    if (const auto* control = AnimatedSparkleControl::Instance.get()) {
        frames = animation_type_ == animation_type::stat_special_ability ? control->frames_special_ability
                                                                        : control->frames;
    }
    // Must follow the frame list, whose size bounds the random start.
    ResetFrame();
}

void AnimatedSparkle::ResetFrame() {
    curr_frame = override_frame == -1 ? engine::Random::Range(0, static_cast<int>(frames.size())) : override_frame;
    if (randomize_color) {
        color_id = 0;
        TakePaletteColor();
    }
}

void AnimatedSparkle::TakePaletteColor() {
    const auto palette = Palette();
    if (palette.empty() || !img) return;
    // The remainder keeps the index within the palette: id 7 in a palette of 5 gives colour 2.
    img->color = palette[static_cast<size_t>(color_id) % palette.size()];
}

void AnimatedSparkle::FixedUpdate() {
    // With a step of 2, the first call only counts and the second resets the counter and moves on.
    if (++advance < advance_every_X_frames) return;
    advance = 0;
    ++curr_frame;
    if (curr_frame >= static_cast<int32_t>(frames.size())) {
        curr_frame = 0;
        if (randomize_color) {
            const size_t palette = Palette().size();
            // The empty palette is handled apart to avoid a remainder by zero. Otherwise the id
            // wraps: 4 in a palette of 5 goes to 0.
            color_id = palette == 0 ? 0 : static_cast<int32_t>((static_cast<size_t>(color_id) + 1) % palette);
            TakePaletteColor();
        }
    }
    // The counters have already moved, so the animation keeps its pace while there is no image.
    if (!img) return;
    // An empty set or an authored start past its end shows nothing rather than reading out of range.
    if (curr_frame < 0 || curr_frame >= static_cast<int32_t>(frames.size())) {
        img->sprite = nullptr;
        if (!reported_) {
            reported_ = true;
            LogError("ERROR: sparkle \"" + gameObject().name() + "\" has no frame " +
                                     std::to_string(curr_frame) + " in a set of " + std::to_string(frames.size()));
        }
        return;
    }
    img->sprite = frames[static_cast<size_t>(curr_frame)];
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimatedSparkle);
