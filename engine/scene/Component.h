#pragma once
// The base of every component. The World calls the lifecycle hooks:
//   Awake      once, when the component first exists on an active object
//              (after the whole tree when a scene or Instantiate builds one);
//   OnEnable   each time it becomes enabled on an active object, OnDisable back;
//   Start      once, in the first frame after it was added, before its first Update;
//   FixedUpdate, Update, LateUpdate   per frame, only while active and enabled;
//   OnDestroy  at the end of the frame it was destroyed in.
// An exception escaping a hook goes to the engine log; the frame goes on.
// The World keeps a list per hook of the components that override it, so a
// component without per-frame hooks costs nothing per frame.
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RunList.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    using ThisType = Component;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    ~Component() override;

    GameObject& gameObject() const { return *game_object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const;

    // Runs the routine to its first wait at once. On an inactive object
    // nothing starts: an error is logged and the handle reports not running.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls this component's method `method` (no argument) after `seconds` of game time.
    void Invoke(std::string method, float seconds);
    // Drops the pending timed calls of `method` (all of them when empty).
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    // The rect of this object's RectTransform may have changed (its size,
    // anchors or pivot, or its parent's rect). Sent only to types that override it.
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class GameObject;
    friend class RectTransform;
    friend class World;
    friend struct Lifecycle;

    GameObject* game_object_ = nullptr;
    const TypeInfo* type_ = nullptr;  // GetType(), kept for lookups by type
    uint64_t order_ = 0;              // creation order in the World: the order hooks run in
    RunListSlot starting_, fixed_updating_, updating_, late_updating_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enable_sent_ = false;
    bool started_ = false;
    bool destroy_sent_ = false;
    std::vector<std::pair<std::string, RoutineHandle>> timed_calls_;
};

}  // namespace engine

#include "engine/scene/GameObject.h"
