/*
 * Finds fields, properties and methods by name in the type registry, then reads, writes or calls
 * them on an object. The header's templates resolve the object to a target; each entry point here
 * searches that target's type and then its bases, throws if nothing matches, and converts the
 * object pointer to the class that owns the member before using the accessor. Nothing is cached,
 * so each call repeats the search.
 */
#include "core/values/ReflectionX.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Format.h"

using namespace engine;

namespace Gravik {

namespace {

// The registered name, or the C++ name of a type the registry does not know.
std::string TypeName(const TypeInfo* type, const std::type_info& id) {
    if (type) return type->Name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it must be released with free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(id.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : id.name();
}

// Being noreturn, this lets callers use the lookup result right after their null test. An
// unregistered type also ends here, because the searches find nothing for a null type; the
// type_info is passed along so the message can still name it.
[[noreturn]] void NotFound(const char* kind, std::string_view member, const char* parameter,
                           const TypeInfo* type, const std::type_info& id) {
    throw std::out_of_range(Format("{0} {1} was not found in Type {2} (Parameter '{3}')", kind, member,
                                   TypeName(type, id), parameter));
}

// The most derived class is searched first, so its field hides one of the same name in a base.
const FieldInfo* FindDataMember(const TypeInfo* type, std::string_view name) {
    for (const TypeInfo* t = type; t; t = t->Base())
        for (const FieldInfo& f : t->OwnFields())
            if (!f.isProperty && f.name == name) return &f;
    return nullptr;
}

// A non-public property of a base is passed over and the search goes on upward; one declared by
// the type itself matches whatever its access.
const FieldInfo* FindProperty(const TypeInfo* type, std::string_view name) {
    for (const TypeInfo* t = type; t; t = t->Base())
        for (const FieldInfo& f : t->OwnFields())
            if (f.isProperty && f.name == name && (t == type || f.isPublic)) return &f;
    return nullptr;
}

// A public method of the same name is skipped, not returned. Arguments play no part in the choice,
// so the first non-public overload listed wins.
const MethodInfo* FindNonPublicMethod(const TypeInfo* type, std::string_view name) {
    for (const TypeInfo* t = type; t; t = t->Base())
        for (const MethodInfo& m : t->OwnMethods())
            if (!m.isPublic && m.name == name) return &m;
    return nullptr;
}

}  // namespace

std::any ReflectionX::GetField(const Target& target, std::string_view name) {
    const FieldInfo* field = FindDataMember(target.type, name);
    if (!field) NotFound("Field", name, "propName", target.type, target.id);
    // The accessor belongs to the owner class, whose part of the object may lie at another address
    // than the object itself, hence the upcast. The type cannot be null here, as a field was found
    // through it.
    return field->get(target.type->Upcast(static_cast<const void*>(target.self), *field->owner));
}

void ReflectionX::SetField(const Target& target, std::string_view name, const std::any& value) {
    const FieldInfo* field = FindDataMember(target.type, name);
    if (!field) NotFound("Field", name, "propName", target.type, target.id);
    field->set(target.type->Upcast(target.self, *field->owner), value);
}

std::any ReflectionX::GetProperty(const Target& target, std::string_view name) {
    const FieldInfo* property = FindProperty(target.type, name);
    if (!property) NotFound("Property", name, "propName", target.type, target.id);
    // A property that exists but has no getter throws std::invalid_argument, unlike the
    // std::out_of_range for an unknown name.
    if (!property->CanRead())
        throw std::invalid_argument(
            Format("Property {0} of Type {1} has no getter", name, target.type->Name()));
    return property->get(target.type->Upcast(static_cast<const void*>(target.self), *property->owner));
}

void ReflectionX::SetProperty(const Target& target, std::string_view name, const std::any& value) {
    const FieldInfo* property = FindProperty(target.type, name);
    if (!property) NotFound("Property", name, "propName", target.type, target.id);
    if (!property->CanWrite())
        throw std::invalid_argument(
            Format("Property {0} of Type {1} has no setter", name, target.type->Name()));
    property->set(target.type->Upcast(target.self, *property->owner), value);
}

std::any ReflectionX::Invoke(const Target& target, std::string_view name, std::span<const std::any> args) {
    const MethodInfo* method = FindNonPublicMethod(target.type, name);
    if (!method) NotFound("Method", name, "methodName", target.type, target.id);
    return method->invoke(target.type->Upcast(target.self, *method->owner), args);
}

}  // namespace Gravik
