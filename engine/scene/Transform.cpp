/*
 * Places objects relative to their parent and derives world matrices on demand. A setter that
 * changes something calls Moved, which marks the cached matrix and those below it stale; the next
 * read rebuilds what it needs, going up through the parents. RectTransform replaces the stored x
 * and y with anchors, pivot and size, and works out its position from the parent's rect. A change
 * of shape therefore makes the rects below stale as well as the matrices.
 */
#include "engine/scene/Transform.h"

#include "engine/core/ReadableChanges.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ENGINE_REGISTER_COMPONENT(Transform)
ENGINE_REGISTER_COMPONENT(RectTransform)

void Transform::Reflect(TypeBuilder<Transform>& type) {
    type.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    if (Assign(local_position_, position)) Moved();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    if (Assign(local_rotation_, rotation)) Moved();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    if (Assign(local_scale_, scale)) Moved();
}

// Derived from the quaternion, so the angles can differ from those set: 370 degrees about z reads
// back as about 10.
glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(local_rotation_)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

void Transform::Moved() {
    // A UI object's place is read from the screen; a 3D object's reaches the
    // screen only through a world canvas, which the reader watches itself.
    const GameObject* up = gameObject().parent();
    if (!decorative_ && (gameObject().rectTransform() || (up && up->rectTransform()))) ReadableChanges::Note();
    InvalidateWorld();
}

void Transform::InvalidateWorld() {
    // A stale matrix has only stale matrices below it: whoever computed one
    // below computed this one first.
    if (!world_valid_) return;
    // Several changes between two reads cost one walk: the first clears the flag, the later ones
    // return at the check above.
    world_valid_ = false;
    world_to_local_valid_ = false;
    const auto& children = gameObject().children();
    for (size_t i = 0; i < children.size(); ++i) children[i]->transform().InvalidateWorld();
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (world_valid_) return world_;
    // Scale applies first, then rotation, then translation: with scale 2 and position x = 5, a
    // point at x = 1 lands at 7. The position comes from localPosition(), since a RectTransform
    // keeps only z in local_position_.
    const glm::mat4 local = glm::translate(glm::mat4(1), localPosition()) * glm::mat4_cast(local_rotation_) *
                            glm::scale(glm::mat4(1), local_scale_);
    const Transform* up = parent();
    // Reading the parent's matrix makes it valid too, which is what lets InvalidateWorld stop at a
    // stale one.
    world_ = up ? up->localToWorldMatrix() * local : local;
    world_valid_ = true;
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    // Comes first even if the inverse is cached: the inverse may be valid only while the world
    // matrix is, or InvalidateWorld would return without clearing it.
    const glm::mat4 to_world = localToWorldMatrix();
    if (!world_to_local_valid_) {
        world_to_local_ = glm::inverse(to_world);
        world_to_local_valid_ = true;
    }
    return world_to_local_;
}

glm::vec3 Transform::position() const {
    if (const Transform* up = parent()) return glm::vec3(up->localToWorldMatrix() * glm::vec4(localPosition(), 1));
    return localPosition();
}

// Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as local (14 - 10) /
// 2 = 2.
void Transform::SetPosition(const glm::vec3& position) {
    if (const Transform* up = parent()) SetLocalPosition(glm::vec3(up->worldToLocalMatrix() * glm::vec4(position, 1)));
    else SetLocalPosition(position);
}

glm::quat Transform::rotation() const {
    if (const Transform* up = parent()) return up->rotation() * local_rotation_;
    return local_rotation_;
}

// Takes the parent's turn out from the left, the reverse of rotation(): under a parent turned 90
// degrees about y, a world turn of 120 about y becomes a local 30.
void Transform::SetRotation(const glm::quat& rotation) {
    if (const Transform* up = parent()) SetLocalRotation(glm::inverse(up->rotation()) * rotation);
    else SetLocalRotation(rotation);
}

// Multiplies the scales axis by axis and ignores rotations, so it is inexact where a rotated child
// sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    if (const Transform* up = parent()) return up->lossyScale() * local_scale_;
    return local_scale_;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& world_up) {
    const glm::vec3 direction = target - position();
    // A target this close gives no direction to normalize; the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), world_up));
}

// Multiplying on the right turns the object about its own axes, not the parent's.
void Transform::Rotate(const glm::vec3& euler_degrees) { SetLocalRotation(local_rotation_ * glm::quat(glm::radians(euler_degrees))); }

Transform* Transform::parent() const {
    GameObject* up = gameObject().parent();
    return up ? &up->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, world_position_stays);
}

int Transform::childCount() const { return gameObject().childCount(); }
Transform& Transform::GetChild(int index) const { return gameObject().GetChild(index).transform(); }
int Transform::GetSiblingIndex() const { return gameObject().GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { gameObject().SetAsLastSibling(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject().Find(path);
    return found ? &found->transform() : nullptr;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

// Zero without a parent rect, so the anchors add nothing and the size is size_delta_ alone.
glm::vec2 RectTransform::ParentSize() const {
    GameObject* up = gameObject().parent();
    RectTransform* rect = up ? up->rectTransform() : nullptr;
    return rect ? rect->rect().size() : glm::vec2(0);
}

Rect RectTransform::rect() const {
    if (rect_valid_) return rect_;
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a delta of 20, the width is 200 * 0.5 +
    // 20 = 120. A pivot of 0.5 then puts the left edge at -60, as the rect is measured from the
    // pivot.
    const glm::vec2 size = ParentSize() * (anchor_max_ - anchor_min_) + size_delta_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rect_valid_ = true;
    return rect_;
}

// Both calls are needed: InvalidateRect returns early on a stale rect, while the matrix may still
// be valid and depends on these fields too.
void RectTransform::SetShape(glm::vec2& field, const glm::vec2& value) {
    if (!Assign(field, value)) return;
    InvalidateRect();
    Moved();
}

// Where the children stand follows from this rect too; callers invalidate
// this object's world matrix with it, which takes theirs along.
void RectTransform::InvalidateRect() {
    // As with matrices: a stale rect has only stale rects below it.
    if (!rect_valid_) return;
    rect_valid_ = false;
    GameObject& object = gameObject();
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (RectTransform* rect = children[i]->rectTransform()) rect->InvalidateRect();
    }
    // Sent after the flags are cleared, so a rect() read from here on computes the new shape.
    Lifecycle::NotifyRectChanged(object);
}

void RectTransform::ParentChanged() {
    InvalidateRect();
    InvalidateWorld();
}

glm::vec2 RectTransform::AnchorReference() const {
    GameObject* up = gameObject().parent();
    RectTransform* parent_rect = up ? up->rectTransform() : nullptr;
    if (!parent_rect) return glm::vec2(0);
    const Rect area = parent_rect->rect();
    return area.min() + area.size() * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
}

glm::vec3 RectTransform::localPosition() const {
    const glm::vec2 xy = AnchorReference() + anchored_position_;
    return {xy.x, xy.y, local_position_.z};
}

void RectTransform::SetLocalPosition(const glm::vec3& position) {
    // Reverses localPosition(): with the reference at -50, a local x of 30 is stored as 80.
    const bool moved = Assign(anchored_position_, glm::vec2(position) - AnchorReference());
    // Assign stands before moved, or the short circuit would skip storing z whenever x or y
    // changed.
    if (Assign(local_position_.z, position.z) || moved) Moved();
}

glm::vec2 RectTransform::offsetMin() const { return anchored_position_ - size_delta_ * pivot_; }

glm::vec2 RectTransform::offsetMax() const { return anchored_position_ + size_delta_ * (glm::vec2(1) - pivot_); }

void RectTransform::SetOffsetMin(const glm::vec2& offset) {
    // Taken before the size changes, since offsetMin() depends on it. With size 100, pivot 0.5 and
    // position 0, moving the offset from -50 to -30 gives size 80 and position 10, and offsetMax()
    // stays at 50.
    const glm::vec2 change = offset - offsetMin();
    SetSizeDelta(size_delta_ - change);
    SetAnchoredPosition(anchored_position_ + change * (glm::vec2(1) - pivot_));
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
    const glm::vec2 change = offset - offsetMax();
    SetSizeDelta(size_delta_ + change);
    // Moving by the pivot's share of the change holds offsetMin() still.
    SetAnchoredPosition(anchored_position_ + change * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 resized = size_delta_;
    // Solves the size formula of rect() for the delta: 120 wanted in a parent 200 wide with
    // anchors 0.25 and 0.75 gives 120 - 100 = 20. The anchored position is kept, so the rect grows
    // around its pivot.
    resized[i] = size - ParentSize()[i] * (anchor_max_[i] - anchor_min_[i]);
    SetSizeDelta(resized);
}

}  // namespace engine
