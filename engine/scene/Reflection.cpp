#include "engine/scene/Reflection.h"

#include "engine/scene/Component.h"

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
std::atomic<uint32_t> next_type_id{0};
}  // namespace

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

void TypeInfo::Seal() {
    if (base_) {
        all_fields_ = base_->all_fields_;
        all_methods_ = base_->all_methods_;
    }
    for (const FieldInfo& field : own_fields_) {
        // A field redeclared by a derived type hides the base's.
        std::erase_if(all_fields_, [&](const FieldInfo* f) { return f->name == field.name; });
        all_fields_.push_back(&field);
    }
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

std::unique_ptr<Component> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, const TypeInfo*, std::less<>> by_name;
};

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
    auto [it, added] = registry.by_name.emplace(type.name(), &type);
    if (!added && it->second->cppType() != type.cppType()) {
        // Two classes under one name would make scenes ambiguous; the first keeps it.
        std::fprintf(stderr, "[Error] two component types are named %s\n", type.name().c_str());
    }
}

namespace detail {

Status FieldError(std::string_view expected, const nlohmann::json& value) {
    return Error{"expected " + std::string(expected) + ", found " + value.dump()};
}

Status ReferenceTypeError(std::string_view wanted) {
    return Error{"the reference points at an object that is not a " + std::string(wanted)};
}

}  // namespace detail
}  // namespace engine
