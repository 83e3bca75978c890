#include "core/Blobblable.h"

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "engine/graphics/AnimationCurve.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>
#include <numbers>

namespace zorbel {
namespace {

// The wobble over its phase 0 to 3, and the jump-in over its time 0 to 1.
const engine::AnimationCurve kIdleBlobble{{{0, 1, 0, 0}, {1.5f, 0.96f, 0, 0}, {3, 1, 0, 0}}};
const engine::AnimationCurve kJumpInPosition = engine::AnimationCurve::Linear(0, 1, 1, 0);
const engine::AnimationCurve kJumpInScale = engine::AnimationCurve::Linear(0, 0.6f, 1, 1);
const engine::AnimationCurve kJumpInOpacity = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);

}  // namespace

ENGINE_REGISTER_COMPONENT(Blobblable);

void Blobblable::Reflect(engine::TypeBuilder<Blobblable>& type) {
    type.Field("blobble_parent_1", &Blobblable::blobble_parent_1)
        .Field("blobble_parent_2", &Blobblable::blobble_parent_2)
        .Field("p", &Blobblable::p)
        .Method("Blobble", &Blobblable::Blobble)
        .Method("Pop", &Blobblable::Pop)
        .Method("CancelBlobbleIfNecessary", &Blobblable::CancelBlobbleIfNecessary);
}

void Blobblable::Start() {
    // Neighbouring buttons wobble out of step.
    blobble_rate = engine::Random::Range(0.01f, 0.02f);
    rot_rate = engine::Random::Range(1.5f, 2.5f);
    turn_ = glm::angleAxis(glm::radians(rot_rate), glm::vec3(0, 0, 1));
    // The wobble turns and squashes the picture inside the button; the
    // button's place and label, all the screen reader reads, stay put.
    for (const auto& wobbling : {blobble_parent_1, blobble_parent_2}) {
        if (wobbling) wobbling->transform().SetDecorative(true);
    }
}

void Blobblable::FixedUpdate() {
    if (!blobble_parent_1) return;
    // The inner content turns back as much, which keeps it upright.
    engine::Transform& outer = blobble_parent_1->transform();
    outer.SetLocalRotation(outer.localRotation() * turn_);
    if (blobble_parent_2) {
        engine::Transform& inner = blobble_parent_2->transform();
        inner.SetLocalRotation(inner.localRotation() * glm::conjugate(turn_));
    }
    p += blobble_rate;
    if (p >= 3) p -= 3;
    const float squash = kIdleBlobble.Evaluate(p);
    blobble_parent_1->transform().SetLocalScale({1, squash, 1});
}

void Blobblable::SetLocalXY(glm::vec2 position) {
    const glm::vec3 at = transform().localPosition();
    transform().SetLocalPosition({position.x, position.y, at.z});
}

void Blobblable::Blobble() {
    is_popping = false;
    // A pop-out still on its way (the last cells of a long grid) would empty
    // the cell again right after it jumped in.
    StopRoutine(pop_);
    if (auto* animation = GetComponent<engine::Animation>(); animation && animation->IsPlaying(pop_clip)) animation->Stop();
    const glm::vec3 at = transform().localPosition();
    blobble_animation_end = {at.x, at.y};
    // A uniform point inside the circle: the square root keeps the centre from crowding.
    const float angle = engine::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    const float radius = jump_in_radius * std::sqrt(engine::Random::value());
    blobble_animation_start = blobble_animation_end + glm::vec2(std::cos(angle), std::sin(angle)) * radius;
    SetLocalXY(blobble_animation_start);
    animating_blobble = true;
    blobble_animation_stopwatch.Restart();
}

void Blobblable::Update() {
    if (!animating_blobble) return;
    const float t = static_cast<float>(blobble_animation_stopwatch.ElapsedMilliseconds()) / jump_in_milliseconds;
    if (t > 1) {
        blobble_animation_stopwatch.Stop();
        animating_blobble = false;
        SetLocalXY(blobble_animation_end);
        return;
    }
    SetLocalXY(blobble_animation_end + (blobble_animation_start - blobble_animation_end) * kJumpInPosition.Evaluate(t));
    const float scale = 0.85f * kJumpInScale.Evaluate(t);
    transform().SetLocalScale({scale, scale, scale});
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = kJumpInOpacity.Evaluate(t);
}

void Blobblable::CancelBlobbleIfNecessary() {
    if (!animating_blobble) return;
    blobble_animation_stopwatch.Stop();
    animating_blobble = false;
    SetLocalXY(blobble_animation_end);
}

void Blobblable::Pop(float delay) {
    CancelBlobbleIfNecessary();
    is_popping = true;
    StopRoutine(pop_);
    pop_ = StartRoutine(PopAfter(delay));
}

engine::Routine Blobblable::PopAfter(float delay) {
    if (delay > 0) co_await engine::Wait(delay);
    if (auto* animation = GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play(pop_clip);
    }
}

}  // namespace zorbel
