#pragma once
// Reflection for components: each component class names itself, its
// serialised fields and its methods callable by name in one static function
// next to its definition:
//
//     class Spinner : public engine::Component {
//         ENGINE_COMPONENT(Spinner, engine::Component)
//     public:
//         float speed = 90;
//         engine::Ref<engine::GameObject> target;
//         void Spin();
//         void SetSpeed(float value);
//
//         static void Reflect(engine::TypeBuilder<Spinner>& type) {
//             type.Field("speed", &Spinner::speed)
//                 .Field("target", &Spinner::target)
//                 .Method("Spin", &Spinner::Spin)
//                 .Method("SetSpeed", &Spinner::SetSpeed);
//         }
//     };
//     ENGINE_REGISTER_COMPONENT(Spinner);   // in Spinner.cpp
//
// Scenes and templates create components by type name and set fields by name
// (object and component references through a resolver the loader supplies);
// Instantiate copies the fields, remapping references into the copied tree;
// clips animate float and bool fields by name; SendMessage and button calls
// run methods by name with no argument or one bool, int32_t, float or string.
//
// The JSON library is only declared here: what reads a JSON value lives in
// Reflection.cpp, so that the many files that declare components do not parse
// it. Include <nlohmann/json.hpp> where JSON values are built or read.
#include "engine/core/ReadableChanges.h"
#include "engine/core/Result.h"
#include "engine/scene/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;
class TypeInfo;

// The argument of a call by name: none, bool, int32_t, float or string.
using MessageArg = std::variant<std::monostate, bool, int32_t, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
inline ArgKind KindOf(const MessageArg& arg) { return static_cast<ArgKind>(arg.index()); }
std::string_view ArgKindName(ArgKind kind);

// Old object -> its copy, for references inside a copied tree.
using ObjectRemap = std::unordered_map<const Object*, Object*>;
// Turns a reference as written in a scene or template into an object (or null).
using ReferenceResolver = std::function<Result<Object*>(const nlohmann::json& reference)>;
// Turns an asset reference ({"asset": key}, as the loader writes them) into
// the loaded asset of the wanted C++ type, for fields held as shared_ptr<T>.
using AssetResolver = std::function<Result<std::shared_ptr<void>>(const nlohmann::json& reference, std::type_index wanted)>;

struct FieldResolvers {
    ReferenceResolver objects;
    AssetResolver assets;
};

enum class FieldKind { Bool, Int, Float, Double, String, Vector2, Vector3, Vector4, Quaternion, ObjectRef, ComponentRef, Asset, List, Other };

struct FieldInfo {
    std::string name;
    std::type_index type = typeid(void);
    FieldKind kind = FieldKind::Other;
    // Through a value of the field's own type, so that reading or writing a
    // vector every frame (a clip moving a position) allocates nothing.
    std::function<void(const Component&, void* value)> get;
    std::function<void(Component&, void* value)> set;
    std::function<void(const Component& from, Component& to, const ObjectRemap&)> copy;
    std::function<Status(Component&, const nlohmann::json&, const FieldResolvers&)> set_from_json;

    // The value when the field holds a T.
    template <class T>
    std::optional<T> Get(const Component& component) const {
        if (type != typeid(T)) return std::nullopt;
        std::optional<T> value(std::in_place);
        get(component, &*value);
        return value;
    }
    // False (and nothing changes) when the field does not hold a T.
    template <class T>
    bool Set(Component& component, T value) const {
        if (type != typeid(T)) return false;
        set(component, &value);
        return true;
    }
    // A failed set (wrong JSON type, unresolved reference) changes nothing.
    Status SetFromJson(Component& component, const nlohmann::json& value, const FieldResolvers& resolvers = {}) const {
        return set_from_json(component, value, resolvers);
    }
    Status SetFromJson(Component& component, const nlohmann::json& value, const ReferenceResolver& objects) const {
        return set_from_json(component, value, FieldResolvers{objects, {}});
    }
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MessageArg&)> call;
};

// The per-frame hooks a component type overrides; the World calls a hook
// only on components whose type has it.
enum FrameHook : uint32_t {
    kHookStart = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookUpdate = 1u << 2,
    kHookLateUpdate = 1u << 3,
    kHookRectChange = 1u << 4,  // OnRectTransformDimensionsChange
    kAllFrameHooks = (1u << 5) - 1,
};

namespace detail {
template <class C, class Base>
const TypeInfo& BuildType(const char* name, uint32_t hooks);
}  // namespace detail

class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index cpp_type, const TypeInfo* base, uint32_t hooks = kAllFrameHooks);

    const std::string& name() const { return name_; }
    std::type_index cppType() const { return cpp_type_; }
    const TypeInfo* base() const { return base_; }
    // Dense and unique among the types of the process, in order of registration.
    uint32_t id() const { return id_; }
    // Constant time: a type's chain of bases is laid out from the root down.
    bool IsA(const TypeInfo& other) const {
        return other.depth_ < lineage_.size() && lineage_[other.depth_] == &other;
    }
    bool HasHook(FrameHook hook) const { return (hooks_ & hook) != 0; }

    // Own fields and methods come after those of the base types.
    const std::vector<const FieldInfo*>& fields() const { return all_fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name, ArgKind arg) const;
    bool HasMethodNamed(std::string_view name) const;

    bool creatable() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> Create() const;

private:
    template <class>
    friend class TypeBuilder;
    friend struct TypeRegistry;
    template <class C, class Base>
    friend const TypeInfo& detail::BuildType(const char* name, uint32_t hooks);

    void Seal();

    std::string name_;
    std::type_index cpp_type_;
    const TypeInfo* base_;
    uint32_t id_;
    uint32_t hooks_;
    size_t depth_;
    std::vector<const TypeInfo*> lineage_;  // the root type first, this type last
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> own_fields_;
    std::vector<MethodInfo> own_methods_;
    std::vector<const FieldInfo*> all_fields_;
    std::vector<const MethodInfo*> all_methods_;
};

// Every component type by name, shared by all Worlds (the types are the same
// in every World; they are built once and never change).
struct TypeRegistry {
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    static void Add(const TypeInfo& type);
};

namespace detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };

template <class T>
constexpr FieldKind KindOfField() {
    if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<T, double>) return FieldKind::Double;
    else if constexpr (std::is_same_v<T, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<T, glm::vec2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<T, glm::vec3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<T, glm::vec4>) return FieldKind::Vector4;
    else if constexpr (std::is_same_v<T, glm::quat>) return FieldKind::Quaternion;
    else if constexpr (IsRef<T>::value) {
        if constexpr (std::is_same_v<typename IsRef<T>::Target, GameObject>) return FieldKind::ObjectRef;
        else return FieldKind::ComponentRef;
    } else if constexpr (IsSharedPtr<T>::value) return FieldKind::Asset;
    else if constexpr (IsVector<T>::value) return FieldKind::List;
    else return FieldKind::Other;
}

Status FieldError(std::string_view expected, const nlohmann::json& value);
Status ReferenceTypeError(std::string_view wanted);

// Field types read from JSON by Reflection.cpp itself.
template <class T>
concept JsonScalar = std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
                     std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

// Out of line, for each JsonScalar type. A vector or quaternion is an array
// of numbers or an object of "x", "y", ... members (missing ones keep `out`'s).
template <JsonScalar T>
Status ScalarFromJson(const nlohmann::json& value, T& out);
// An enum field is written as its number.
Status EnumFromJson(const nlohmann::json& value, int64_t& out);
// null is no object; anything else goes to the loader's resolver.
Result<Object*> ObjectFromJson(const nlohmann::json& value, const FieldResolvers& resolvers);
Result<std::shared_ptr<void>> AssetFromJson(const nlohmann::json& value, const FieldResolvers& resolvers,
                                            std::type_index wanted);
// The length of a JSON array, and its elements.
Result<size_t> ArrayLength(const nlohmann::json& value);
const nlohmann::json& ArrayElement(const nlohmann::json& array, size_t index);

template <class T>
Status FromJson(const nlohmann::json& value, T& out, const FieldResolvers& resolvers) {
    if constexpr (JsonScalar<T>) {
        return ScalarFromJson(value, out);
    } else if constexpr (std::is_enum_v<T>) {
        int64_t number = 0;
        ZORBEL_TRY(EnumFromJson(value, number));
        out = static_cast<T>(static_cast<std::underlying_type_t<T>>(number));
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        ZORBEL_TRY_ASSIGN(Object* found, ObjectFromJson(value, resolvers));
        Target* typed = dynamic_cast<Target*>(found);
        if (typed == nullptr && found != nullptr) {
            if constexpr (requires { Target::StaticType(); }) return ReferenceTypeError(Target::StaticType().name());
            else return ReferenceTypeError("GameObject");
        }
        out = Ref<Target>(typed);
    } else if constexpr (IsSharedPtr<T>::value) {
        using Target = typename IsSharedPtr<T>::Target;
        ZORBEL_TRY_ASSIGN(std::shared_ptr<void> found, AssetFromJson(value, resolvers, typeid(Target)));
        out = std::static_pointer_cast<Target>(found);
    } else if constexpr (IsVector<T>::value) {
        ZORBEL_TRY_ASSIGN(size_t length, ArrayLength(value));
        T list(length);
        for (size_t i = 0; i < length; ++i) {
            ZORBEL_TRY(FromJson(ArrayElement(value, i), list[i], resolvers));
        }
        out = std::move(list);
    } else if constexpr (requires { from_json(value, out); }) {
        // Types that bring their own JSON form (colours, button calls), found
        // beside the type as nlohmann's from_json convention has it.
        try {
            T parsed{};
            from_json(value, parsed);
            out = std::move(parsed);
        } catch (const std::exception& e) {
            return Error{e.what()};
        }
    } else {
        return Error{"this field cannot be set from a scene or template"};
    }
    return {};
}

// Copies a field value; references into the copied tree follow the copy.
template <class T>
void RemapCopy(const T& from, T& to, const ObjectRemap& remap) {
    if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        auto it = remap.find(from.get());
        if (from.get() != nullptr && it != remap.end()) to = Ref<Target>(dynamic_cast<Target*>(it->second));
        else to = from;
    } else if constexpr (IsVector<T>::value) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) RemapCopy(from[i], to[i], remap);
    } else {
        to = from;
    }
}

template <class T>
constexpr bool kIsArgType = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                            std::is_same_v<T, std::string>;

template <class T>
constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<T, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<T, int32_t>) return ArgKind::Int;
    else if constexpr (std::is_same_v<T, float>) return ArgKind::Float;
    else return ArgKind::String;
}

template <class M> struct MemberFunction;
template <class R, class K> struct MemberFunction<R (K::*)()> { using Arg = void; };
template <class R, class K> struct MemberFunction<R (K::*)() const> { using Arg = void; };
template <class R, class K, class A> struct MemberFunction<R (K::*)(A)> { using Arg = std::decay_t<A>; };
template <class R, class K, class A> struct MemberFunction<R (K::*)(A) const> { using Arg = std::decay_t<A>; };

}  // namespace detail

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}

    // A serialised field stored in a data member (of this class or a base).
    template <class T, class K>
        requires std::is_base_of_v<K, C>
    TypeBuilder& Field(std::string name, T K::*member) {
        return Property(
            std::move(name), [member](const C& c) -> const T& { return c.*member; },
            [member](C& c, T value) { c.*member = std::move(value); });
    }

    // A field the screen reader reads: clips and scenes write it through
    // its counting assignment, as code does.
    template <class T, class K>
        requires std::is_base_of_v<K, C>
    TypeBuilder& Field(std::string name, Readable<T> K::*member) {
        return Property(
            std::move(name), [member](const C& c) -> const T& { return (c.*member).value(); },
            [member](C& c, T value) { c.*member = std::move(value); });
    }

    // A serialised field read and written through accessors (the setter may
    // keep other state in step, as RectTransform does for its offsets).
    template <class Getter, class Setter>
    TypeBuilder& Property(std::string name, Getter getter, Setter setter) {
        using T = std::decay_t<std::invoke_result_t<Getter, const C&>>;
        FieldInfo field;
        field.name = std::move(name);
        field.type = typeid(T);
        field.kind = detail::KindOfField<T>();
        field.get = [getter](const Component& c, void* value) { *static_cast<T*>(value) = std::invoke(getter, Self(c)); };
        field.set = [setter](Component& c, void* value) { std::invoke(setter, Self(c), std::move(*static_cast<T*>(value))); };
        field.copy = [getter, setter](const Component& from, Component& to, const ObjectRemap& remap) {
            T value{};
            detail::RemapCopy(T(std::invoke(getter, Self(from))), value, remap);
            std::invoke(setter, Self(to), std::move(value));
        };
        field.set_from_json = [getter, setter](Component& c, const nlohmann::json& json, const FieldResolvers& resolvers) -> Status {
            T value(std::invoke(getter, Self(c)));
            ZORBEL_TRY(detail::FromJson(json, value, resolvers));
            std::invoke(setter, Self(c), std::move(value));
            return {};
        };
        type_.own_fields_.push_back(std::move(field));
        return *this;
    }

    // A method callable by name: no argument or one bool, int32_t, float or
    // string (by value or const reference). A return value is dropped.
    template <class M>
    TypeBuilder& Method(std::string name, M method) {
        using Arg = typename detail::MemberFunction<M>::Arg;
        MethodInfo info;
        info.name = std::move(name);
        if constexpr (std::is_void_v<Arg>) {
            info.arg = ArgKind::None;
            info.call = [method](Component& c, const MessageArg&) { std::invoke(method, Self(c)); };
        } else {
            static_assert(detail::kIsArgType<Arg>, "methods called by name take no argument or one bool, int32_t, float or std::string");
            info.arg = detail::ArgKindOf<Arg>();
            info.call = [method](Component& c, const MessageArg& arg) { std::invoke(method, Self(c), std::get<Arg>(arg)); };
        }
        type_.own_methods_.push_back(std::move(info));
        return *this;
    }

private:
    static C& Self(Component& c) { return static_cast<C&>(c); }
    static const C& Self(const Component& c) { return static_cast<const C&>(c); }

    TypeInfo& type_;
};

namespace detail {

template <class C, class Base>
const TypeInfo& BuildType(const char* name, uint32_t hooks) {
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_same_v<C, Base>) base = &Base::StaticType();
    auto* type = new TypeInfo(name, typeid(C), base, hooks);  // lives as long as the process
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
        type->factory_ = [] { return std::unique_ptr<Component>(new C()); };
    }
    if constexpr (requires(TypeBuilder<C>& builder) { C::Reflect(builder); }) {
        TypeBuilder<C> builder(*type);
        C::Reflect(builder);
    }
    type->Seal();
    TypeRegistry::Add(*type);
    return *type;
}

}  // namespace detail
}  // namespace engine

// First thing in the body of every component class: names the type and its
// base for the registry. Leaves the class body in public access.
#define ENGINE_COMPONENT(Type, Base)                                                                    \
public:                                                                                                 \
    using ThisType = Type;                                                                              \
    using Super = Base;                                                                                 \
    static const ::engine::TypeInfo& StaticType() {                                                     \
        static const ::engine::TypeInfo& type =                                                         \
            ::engine::detail::BuildType<Type, Base>(#Type, EngineFrameHooks<Type>());                   \
        return type;                                                                                    \
    }                                                                                                   \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                        \
    /* Asked from inside the class, where its own hooks are accessible. A hook */                      \
    /* the class cannot see counts as overridden: a call too many, never one missed. */                \
    template <class EngineSelf>                                                                         \
    static constexpr uint32_t EngineFrameHooks() {                                                      \
        using Plain = void (::engine::Component::*)();                                                  \
        uint32_t hooks = 0;                                                                             \
        if (!requires { requires std::is_same_v<decltype(&EngineSelf::Start), Plain>; })                \
            hooks |= ::engine::kHookStart;                                                              \
        if (!requires { requires std::is_same_v<decltype(&EngineSelf::FixedUpdate), Plain>; })          \
            hooks |= ::engine::kHookFixedUpdate;                                                        \
        if (!requires { requires std::is_same_v<decltype(&EngineSelf::Update), Plain>; })               \
            hooks |= ::engine::kHookUpdate;                                                             \
        if (!requires { requires std::is_same_v<decltype(&EngineSelf::LateUpdate), Plain>; })           \
            hooks |= ::engine::kHookLateUpdate;                                                         \
        if (!requires {                                                                                 \
                requires std::is_same_v<decltype(&EngineSelf::OnRectTransformDimensionsChange), Plain>; \
            })                                                                                          \
            hooks |= ::engine::kHookRectChange;                                                         \
        return hooks;                                                                                   \
    }

#define ENGINE_DETAIL_CONCAT2(a, b) a##b
#define ENGINE_DETAIL_CONCAT(a, b) ENGINE_DETAIL_CONCAT2(a, b)
// In the component's .cpp: puts the type in the registry at start-up, so that
// scenes can name it before any code has touched it.
#define ENGINE_REGISTER_COMPONENT(Type)                                                            \
    namespace {                                                                                    \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(engine_registered_, __LINE__) = (Type::StaticType(), true); \
    }
