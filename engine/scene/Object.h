#pragma once
// Objects of a World (game objects and components) and the weak handles to
// them. A handle reports dead the moment Destroy is called, although the
// memory lives until the end of the frame; so code that destroys a window and
// creates its successor in the same frame never mistakes one for the other.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;
struct Lifecycle;

namespace detail {
// Shared between an object and every handle to it; outlives the object.
struct Life {
    Object* object = nullptr;
    bool alive = true;
};
}  // namespace detail

// Thrown when code reaches through a dead handle; inside a routine or a frame
// hook it ends that call and lands in the engine log, never the process.
class DeadReferenceError : public std::logic_error {
public:
    explicit DeadReferenceError(const std::string& what) : std::logic_error(what) {}
};

class Object {
public:
    Object() : life_(std::make_shared<detail::Life>(detail::Life{this, true})) {}
    virtual ~Object() {
        life_->object = nullptr;
        life_->alive = false;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment Destroy was called on the object or an ancestor.
    bool alive() const { return alive_; }
    const std::shared_ptr<detail::Life>& life() const { return life_; }

protected:
    friend struct Lifecycle;
    void MarkDead() {
        alive_ = false;
        life_->alive = false;
    }

private:
    std::shared_ptr<detail::Life> life_;
    bool alive_ = true;  // the same as life_->alive, without reaching into the shared block
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->life() : nullptr) {}
    Ref(T& object) : life_(object.life()) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : life_(other.life_) {}

    bool alive() const { return life_ && life_->alive; }
    explicit operator bool() const { return alive(); }

    // The object, or nullptr once it is dead.
    T* get() const { return alive() ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // The same object seen as another type; dead when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void Reset() { life_.reset(); }

    // Handles are equal when they name the same object (dead or alive).
    friend bool operator==(const Ref& a, const Ref& b) { return a.life_ == b.life_; }
    // As in the game's own idiom, a dead handle equals null.
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }

    size_t Hash() const { return std::hash<const void*>()(life_.get()); }

private:
    template <class>
    friend class Ref;

    T& Checked() const {
        if (!alive()) throw DeadReferenceError("The object of this reference has been destroyed or was never set");
        return *static_cast<T*>(life_->object);
    }

    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const { return ref.Hash(); }
};
