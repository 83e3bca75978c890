/*
 * Keeps the run-time description of component types and turns JSON values into field values. While
 * a type is built, its TypeInfo takes an id and a lineage from its base, collects its own fields
 * and methods, and is then sealed into flat lists that the lookups by name scan. The finished type
 * goes into one mutex-guarded map shared by the process. The detail functions are the non-template
 * end of the header's FromJson: each checks the JSON kind first and reports a mismatch as an error
 * value.
 */
#include "engine/scene/Reflection.h"

#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

std::string_view ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
    }
    return "?";
}

namespace {
// Constant-initialised, so it is ready when types register during static initialisation. Atomic
// because different types may be built on different threads.
std::atomic<uint32_t> next_type_id{0};
}  // namespace

// A base is built before its derived type, so its id is lower. The lineage is the base's plus this
// type: a root has depth 0 and one entry, its grandchild depth 2 and three entries. IsA relies on
// lineage_[depth_] being the type itself.
TypeInfo::TypeInfo(std::string name, std::type_index cpp_type, const TypeInfo* base, uint32_t hooks)
    : name_(std::move(name)),
      cpp_type_(cpp_type),
      base_(base),
      id_(next_type_id++),
      hooks_(hooks),
      depth_(base ? base->depth_ + 1 : 0) {
    if (base) lineage_ = base->lineage_;
    lineage_.push_back(this);
}

// Must run after the last field and method are added: the flat lists point into own_fields_ and
// own_methods_, and a later push_back could move those elements. The base must already be sealed,
// since its lists are copied as they stand.
void TypeInfo::Seal() {
    if (base_) {
        all_fields_ = base_->all_fields_;
        all_methods_ = base_->all_methods_;
    }
    // With base fields a, b and an own field a, the list becomes b, a: the redeclared field moves
    // to the end.
    for (const FieldInfo& field : own_fields_) {
        // A field redeclared by a derived type hides the base's.
        std::erase_if(all_fields_, [&](const FieldInfo* f) { return f->name == field.name; });
        all_fields_.push_back(&field);
    }
    // Methods are hidden by name and argument kind together, so a float and a string overload of
    // one name both stay callable.
    for (const MethodInfo& method : own_methods_) {
        std::erase_if(all_methods_, [&](const MethodInfo* m) { return m->name == method.name && m->arg == method.arg; });
        all_methods_.push_back(&method);
    }
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo* field : all_fields_) {
        if (field->name == name) return field;
    }
    return nullptr;
}

// The kind must match exactly: an Int argument does not find a method taking Float.
const MethodInfo* TypeInfo::FindMethod(std::string_view name, ArgKind arg) const {
    for (const MethodInfo* method : all_methods_) {
        if (method->name == name && method->arg == arg) return method;
    }
    return nullptr;
}

bool TypeInfo::HasMethodNamed(std::string_view name) const {
    for (const MethodInfo* method : all_methods_) {
        if (method->name == name) return true;
    }
    return false;
}

// Null for a type without a factory, which BuildType leaves unset for abstract classes and those
// without a default constructor.
std::unique_ptr<Component> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

namespace {

struct Registry {
    std::mutex mutex;
    // Holds pointers without owning them, so an added TypeInfo must outlive the registry's use.
    // The transparent std::less<> lets Find search by string_view without building a string.
    std::map<std::string, const TypeInfo*, std::less<>> by_name;
};

// Constructed on first use, because registrations run from static initialisers in other source
// files, whose order is not fixed.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.by_name.find(name);
    return it == registry.by_name.end() ? nullptr : it->second;
}

// A snapshot ordered by name, not by id.
std::vector<const TypeInfo*> TypeRegistry::All() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<const TypeInfo*> all;
    for (auto& [name, type] : registry.by_name) all.push_back(type);
    return all;
}

void TypeRegistry::Add(const TypeInfo& type) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // emplace leaves an existing entry alone. Adding the same C++ type again is silent; a
    // different class under a taken name is only reported, and Find keeps returning the first.
    auto [it, added] = registry.by_name.emplace(type.name(), &type);
    if (!added && it->second->cppType() != type.cppType()) {
        // Two classes under one name would make scenes ambiguous; the first keeps it.
        std::fprintf(stderr, "[Error] two component types are named %s\n", type.name().c_str());
    }
}

namespace detail {

// The value is quoted as JSON text, for example "expected an integer, found 2.5".
Status FieldError(std::string_view expected, const nlohmann::json& value) {
    return Error{"expected " + std::string(expected) + ", found " + value.dump()};
}

Status ReferenceTypeError(std::string_view wanted) {
    return Error{"the reference points at an object that is not a " + std::string(wanted)};
}

namespace {

// An array needs exactly N numbers, while an object may name just some: {"y": 5} read over (1, 2,
// 3) gives (1, 5, 3). Elements are written as they are read, so a failure midway can leave out
// half changed. Property's set_from_json therefore reads into a copy and calls the setter only on
// success.
template <size_t N, class V>
Status VectorFromJson(const nlohmann::json& value, V& out, const char* const (&names)[N]) {
    if (value.is_array() && value.size() == N) {
        for (size_t i = 0; i < N; ++i) {
            if (!value[i].is_number()) return FieldError("numbers", value);
            out[static_cast<int>(i)] = value[i].get<float>();
        }
        return {};
    }
    if (value.is_object()) {
        for (size_t i = 0; i < N; ++i) {
            auto it = value.find(names[i]);
            if (it != value.end()) {
                if (!it->is_number()) return FieldError("numbers", value);
                out[static_cast<int>(i)] = it->template get<float>();
            }
        }
        return {};
    }
    return FieldError("an array of numbers", value);
}

}  // namespace

template <JsonScalar T>
Status ScalarFromJson(const nlohmann::json& value, T& out) {
    // bool is tested first because it also counts as an integral type. Integer fields refuse 3.0,
    // which JSON parses as a float, but floating-point fields accept 3.
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return FieldError("true or false", value);
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) return FieldError("an integer", value);
        out = value.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return FieldError("a number", value);
        out = value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return FieldError("a string", value);
        out = value.get<std::string>();
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        static const char* const names[] = {"x", "y"};
        return VectorFromJson(value, out, names);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        static const char* const names[] = {"x", "y", "z"};
        return VectorFromJson(value, out, names);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        return VectorFromJson(value, out, names);
    } else {
        // Written x, y, z, w as stored; glm keeps w first in its constructor.
        glm::vec4 v(out.x, out.y, out.z, out.w);
        static const char* const names[] = {"x", "y", "z", "w"};
        // v starts from the current components, so a partial object replaces just the ones it
        // names.
        ZORBEL_TRY(VectorFromJson(value, v, names));
        out = glm::quat(v.w, v.x, v.y, v.z);
    }
    return {};
}

// The header only declares the template, so other source files link against these instantiations.
// A type newly used as a JsonScalar needs its own line here. The char variants, and long and long
// long, are distinct types even where their sizes agree.
template Status ScalarFromJson(const nlohmann::json&, bool&);
template Status ScalarFromJson(const nlohmann::json&, char&);
template Status ScalarFromJson(const nlohmann::json&, signed char&);
template Status ScalarFromJson(const nlohmann::json&, unsigned char&);
template Status ScalarFromJson(const nlohmann::json&, short&);
template Status ScalarFromJson(const nlohmann::json&, unsigned short&);
template Status ScalarFromJson(const nlohmann::json&, int&);
template Status ScalarFromJson(const nlohmann::json&, unsigned&);
template Status ScalarFromJson(const nlohmann::json&, long&);
template Status ScalarFromJson(const nlohmann::json&, unsigned long&);
template Status ScalarFromJson(const nlohmann::json&, long long&);
template Status ScalarFromJson(const nlohmann::json&, unsigned long long&);
template Status ScalarFromJson(const nlohmann::json&, float&);
template Status ScalarFromJson(const nlohmann::json&, double&);
template Status ScalarFromJson(const nlohmann::json&, std::string&);
template Status ScalarFromJson(const nlohmann::json&, glm::vec2&);
template Status ScalarFromJson(const nlohmann::json&, glm::vec3&);
template Status ScalarFromJson(const nlohmann::json&, glm::vec4&);
template Status ScalarFromJson(const nlohmann::json&, glm::quat&);

// int64_t carries the number for every enum type, which keeps this function out of the template;
// FromJson casts it to the enum's underlying type.
Status EnumFromJson(const nlohmann::json& value, int64_t& out) {
    // Any number, as the JSON library converts one to an enum (a fraction is cut off).
    if (!value.is_number()) return FieldError("an enum value", value);
    out = value.get<int64_t>();
    return {};
}

Result<Object*> ObjectFromJson(const nlohmann::json& value, const FieldResolvers& resolvers) {
    // Tested before the resolver, so null can clear a reference even when no resolver was
    // supplied.
    if (value.is_null()) return static_cast<Object*>(nullptr);
    if (!resolvers.objects) return FieldError("a reference with a resolver", value).error();
    return resolvers.objects(value);
}

// The pointer comes back untyped and FromJson casts it statically to the wanted type, so the
// resolver must return an asset of exactly that type.
Result<std::shared_ptr<void>> AssetFromJson(const nlohmann::json& value, const FieldResolvers& resolvers,
                                            std::type_index wanted) {
    if (value.is_null()) return std::shared_ptr<void>();
    if (!resolvers.assets) return FieldError("an asset reference with a resolver", value).error();
    return resolvers.assets(value, wanted);
}

// An empty array gives 0, which makes FromJson store an empty list.
Result<size_t> ArrayLength(const nlohmann::json& value) {
    if (!value.is_array()) return FieldError("an array", value).error();
    return value.size();
}

// index must be below ArrayLength's result: operator[] on a const array does not check the range.
const nlohmann::json& ArrayElement(const nlohmann::json& array, size_t index) { return array[index]; }

}  // namespace detail
}  // namespace engine
