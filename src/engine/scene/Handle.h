#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/base/Assert.h"
#include "engine/reflect/CodecFwd.h"
#include "engine/reflect/FieldCopy.h"
#include "engine/reflect/StateWriter.h"
#include "engine/scene/Object.h"

namespace engine {

// A reference to an engine object that outlives one call: it reads as null once the object has
// been freed. T may be an Object type or an interface implemented by one.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (!object) return;
        const Object* base;
        if constexpr (std::is_base_of_v<Object, T>) {
            base = object;
        } else {
            base = dynamic_cast<const Object*>(object);
        }
        if (!GRAVIK_ASSERT(
                base, "SCENE: a Handle names engine objects; this one implements the interface elsewhere"))
            return;
        ptr_ = object;
        id_ = base->InstanceId();
        slot_ = base->Slot();
    }
    template <typename U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Handle(const Handle<U>& other)
        : ptr_(other.ptr_), id_(other.id_), slot_(other.slot_) {}

    // The object, or nullptr once it has been freed.
    T* get() const { return detail::LookupObject(id_, slot_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // The id of the object this handle was made from (kept after the object is freed).
    int32_t InstanceId() const { return id_; }
    void Reset() { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return !a; }

private:
    template <typename U>
    friend class Handle;

    T* ptr_ = nullptr;
    int32_t id_ = 0;
    uint32_t slot_ = 0;
};

// How object references are written while a tree of objects is encoded or decoded. The scene
// serializer installs one for the length of a call; outside it references are written by
// instance id (or through the asset hook) and read back the same way.
class ReferenceContext {
public:
    virtual ~ReferenceContext() = default;
    virtual nlohmann::json EncodeReference(const Object& object) = 0;
    // The referenced object, or nullptr (having reported why, when it is an error).
    virtual Object* DecodeReference(const nlohmann::json& json) = 0;
    // Reports a reference that could not be used for the field being decoded.
    virtual void ReportError(const std::string& message) = 0;

    static ReferenceContext* Current();
    static void SetCurrent(ReferenceContext* context);
};

namespace detail {
// Writes the reference to `out`; none gives null.
void EncodeObjectReference(const Object* object, nlohmann::json& out);
Object* DecodeObjectReference(const nlohmann::json& json);
void ReportReferenceError(const std::string& message);
std::string DescribeObject(const Object& object);
// A bounded quote of a JSON value for error lines.
std::string JsonExcerpt(const nlohmann::json& json);
// The transform of a scene object, or nullptr for any other object.
Object* TransformOf(Object* object);
// During Instantiate, the copy of an object inside the tree being copied; otherwise (and for
// objects outside that tree) the object itself.
Object* CopyReference(const Object& object);
}  // namespace detail

template <typename T>
struct FieldCopy<Handle<T>> {
    static void Copy(const Handle<T>& from, Handle<T>& to) {
        T* object = from.get();
        if (!object) {
            to.Reset();
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            // A copy of the original's own type needs no checked cast down.
            Object* copy = detail::CopyReference(*object);
            to = Handle<T>(typeid(*copy) == typeid(*object) ? static_cast<T*>(copy) : dynamic_cast<T*>(copy));
        } else {
            const Object* base = dynamic_cast<const Object*>(object);
            to = Handle<T>(dynamic_cast<T*>(detail::CopyReference(*base)));
        }
    }
};

// In the state hash a reference is the place of what it names, never its id or address.
template <typename T>
struct StateOf<Handle<T>> {
    static void Write(StateWriter& w, const Handle<T>& handle) {
        T* object = handle.get();
        if constexpr (std::is_base_of_v<Object, T>)
            w.Reference(object);
        else
            w.Reference(object ? dynamic_cast<const Object*>(object) : nullptr);
    }
};

// The JSON type is a template parameter so this header needs only the library's declarations;
// whoever encodes or decodes has the full library already.
template <typename T>
struct Codec<Handle<T>> {
    template <typename Json = nlohmann::json>
    static Json Encode(const Handle<T>& handle) {
        Json out;
        T* object = handle.get();
        if (!object) return out;
        if constexpr (std::is_base_of_v<Object, T>) {
            detail::EncodeObjectReference(object, out);
        } else {
            detail::EncodeObjectReference(dynamic_cast<const Object*>(object), out);
        }
        return out;
    }
    template <typename Json>
    static void Decode(const Json& json, Handle<T>& handle) {
        handle.Reset();
        if (json.is_null()) return;
        Object* object = detail::DecodeObjectReference(json);
        if (!object) return;
        if (T* typed = dynamic_cast<T*>(object)) {
            handle = Handle<T>(typed);
            return;
        }
        // A component reference written as the owning object's id names its transform.
        if (Object* transform = detail::TransformOf(object)) {
            if (T* typed = dynamic_cast<T*>(transform)) {
                handle = Handle<T>(typed);
                return;
            }
        }
        detail::ReportReferenceError("the reference " + detail::JsonExcerpt(json) + " is " +
                                     detail::DescribeObject(*object) + ", not the expected type");
    }
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Handle<T>> {
    size_t operator()(const engine::Handle<T>& h) const noexcept {
        return std::hash<int32_t>()(h.InstanceId());
    }
};
