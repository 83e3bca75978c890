/*
 * Flies an effect icon from the spot it stands on to a target spot. Init records both ends and
 * starts the appear clip, FixedUpdate places the icon from anm_pos while that clip runs, and
 * AnimationComplete ends the flight and pins the icon to the target.
 */
#include "battle/EffectIndicator.h"

#include "engine/animation/Animation.h"
#include "engine/ui/Image.h"

namespace zorbel {
namespace {

engine::Image* ImageAt(engine::GameObject& root, const char* child) {
    engine::GameObject* found = root.Find(child);
    return found ? found->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void EffectIndicator::Reflect(engine::TypeBuilder<EffectIndicator>& type) {
    // The clip and its event reach these members by the registered strings, so a renamed string
    // must be renamed there too.
    type.Field("animation_playing", &EffectIndicator::animation_playing)
        .Field("anm_pos", &EffectIndicator::anm_pos)
        .Method("AnimationComplete", &EffectIndicator::AnimationComplete);
}

void EffectIndicator::Init(glm::vec2 target, const BattleSharedView::particle_symbol& symbol, const engine::Color& colour) {
    // The start is read from the current local position, so the icon must be placed before Init is
    // called.
    const glm::vec3 at = transform().localPosition();
    start_location = {at.x, at.y};
    target_location = target;
    animation_playing = true;
    if (auto* animation = GetComponent<engine::Animation>()) animation->Play("EffectIndicatorAppear");
    if (engine::Image* glow = ImageAt(gameObject(), "glow")) {
        glow->sprite = BattleSharedView::LoadSymbolSprite("Glow", symbol.name);
        glow->color = colour;
    }
    if (engine::Image* overlay = ImageAt(gameObject(), "overlay")) {
        overlay->sprite = BattleSharedView::LoadSymbolSprite("Overlay", symbol.name);
    }
}

void EffectIndicator::FixedUpdate() {
    if (!animation_playing) return;
    // An anm_pos of 0.25 puts the icon a quarter of the way along; the value is not clamped, so
    // one above 1 overshoots the target.
    const glm::vec2 at = start_location + (target_location - start_location) * anm_pos;
    transform().SetLocalPosition({at.x, at.y, 0});
}

void EffectIndicator::AnimationComplete() {
    animation_playing = false;
    // The last fixed step may have left the icon short of the target, so the end position and
    // scale are set outright.
    transform().SetLocalPosition({target_location.x, target_location.y, 0});
    transform().SetLocalScale({1, 1, 1});
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::EffectIndicator);
