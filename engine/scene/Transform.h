#pragma once
// Placement of a GameObject: local position, rotation and scale relative to
// the parent, and the world pose composed along the parent chain. UI objects
// carry a RectTransform instead, whose local position follows from its anchors.
// The world matrix and the rect are kept until something they follow from
// changes (the object's own values, its parent, its parent's pose or rect),
// so reading them costs nothing while a screen stands still.
#include "engine/graphics/Rect.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstring>

namespace engine {

class RectTransform;

class Transform : public Component {
    ENGINE_COMPONENT(Transform, Component)

    virtual glm::vec3 localPosition() const { return local_position_; }
    virtual void SetLocalPosition(const glm::vec3& position);
    glm::quat localRotation() const { return local_rotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 localScale() const { return local_scale_; }
    void SetLocalScale(const glm::vec3& scale);
    // Euler angles in degrees (z last), as the editor shows them.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 lossyScale() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    // Turns the object so that its forward axis points at `target`.
    void LookAt(const glm::vec3& target, const glm::vec3& world_up = {0, 1, 0});
    // Rotates by `degrees` about the local axis (the view axis z by default).
    void Rotate(const glm::vec3& euler_degrees);

    // The hierarchy, as seen from the transform.
    Transform* parent() const;
    void SetParent(Transform* parent, bool world_position_stays = true);
    int childCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view path) const;

    // A decorative transform's own moves are not counted for the screen
    // reader (ReadableChanges): the game marks a motion the reader needs no
    // count of, as a wobble inside a button, whose place is the button's own,
    // or a picture on a world-space canvas, which it reads on every look.
    void SetDecorative(bool decorative) { decorative_ = decorative; }

    static void Reflect(TypeBuilder<Transform>& type);

protected:
    // The local pose changed: counted for the screen reader, then InvalidateWorld.
    void Moved();
    // The local pose changed: this world matrix and those below it are stale.
    void InvalidateWorld();
    // Sets `field` to `value`; true when its bits changed.
    template <class V>
    static bool Assign(V& field, const V& value);

    glm::vec3 local_position_{0, 0, 0};
    glm::quat local_rotation_{1, 0, 0, 0};
    glm::vec3 local_scale_{1, 1, 1};

private:
    friend class GameObject;
    friend class RectTransform;
    // The object moved under another parent (or its parent's transform was replaced).
    virtual void ParentChanged() { InvalidateWorld(); }

    mutable glm::mat4 world_{1};
    mutable bool world_valid_ = false;
    // The inverse, worked out when asked for; never valid without `world_`.
    mutable glm::mat4 world_to_local_{1};
    mutable bool world_to_local_valid_ = false;
    bool decorative_ = false;
};

// A rectangle placed against its parent's: anchors (fractions of the parent
// rect), a pivot (fraction of its own), the pivot's position from the anchor
// point, and the size beyond the anchors' span. Offsets are the edges from the
// anchors. Local position and anchored position agree at all times: the
// local position is the anchor point in the parent's rect plus the anchored
// position.
class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform, Transform)

    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin() const { return anchor_min_; }
    void SetAnchorMin(const glm::vec2& anchor) { SetShape(anchor_min_, anchor); }
    glm::vec2 anchorMax() const { return anchor_max_; }
    void SetAnchorMax(const glm::vec2& anchor) { SetShape(anchor_max_, anchor); }
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(const glm::vec2& pivot) { SetShape(pivot_, pivot); }
    glm::vec2 anchoredPosition() const { return anchored_position_; }
    void SetAnchoredPosition(const glm::vec2& position) {
        if (Assign(anchored_position_, position)) Moved();
    }
    glm::vec2 sizeDelta() const { return size_delta_; }
    void SetSizeDelta(const glm::vec2& size) { SetShape(size_delta_, size); }

    glm::vec2 offsetMin() const;
    void SetOffsetMin(const glm::vec2& offset);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(const glm::vec2& offset);

    // In local coordinates, the pivot at the origin.
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    glm::vec3 localPosition() const override;
    void SetLocalPosition(const glm::vec3& position) override;

    static void Reflect(TypeBuilder<RectTransform>& type);

private:
    friend class GameObject;
    glm::vec2 ParentSize() const;
    glm::vec2 AnchorReference() const;
    // Anchors, pivot and size: the rect and the world matrix follow them.
    void SetShape(glm::vec2& field, const glm::vec2& value);
    // The rect may have changed: so may the children's, and where they stand.
    void InvalidateRect();
    void ParentChanged() override;

    glm::vec2 anchor_min_{0.5f, 0.5f};
    glm::vec2 anchor_max_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchored_position_{0, 0};
    glm::vec2 size_delta_{100, 100};

    mutable Rect rect_{};
    mutable bool rect_valid_ = false;
};

template <class V>
bool Transform::Assign(V& field, const V& value) {
    // By bits: -0 and 0 are not the same value for what is computed from them.
    const bool changed = std::memcmp(&field, &value, sizeof(V)) != 0;
    field = value;
    return changed;
}

}  // namespace engine
