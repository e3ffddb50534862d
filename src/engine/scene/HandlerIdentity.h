#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/scene/Object.h"

namespace engine {

// What makes two member handlers "the same subscription": the object and the member function,
// compared by the member pointer's bytes (member pointers of different classes don't compare).
using MethodIdentity = std::array<unsigned char, 2 * sizeof(void*)>;

template <typename M>
MethodIdentity IdentifyMethod(M method) {
    static_assert(sizeof(M) <= sizeof(MethodIdentity), "member function pointer too large");
    MethodIdentity bytes{};
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
}

// A handler's owner by instance id (0: none): alive while the object exists and no destruction
// has been asked for, so a handler never runs on an object that is going away.
inline bool HandlerOwnerAlive(int32_t ownerId) {
    if (ownerId == 0) return true;
    const Object* owner = Object::FindById(ownerId);
    return owner && !owner->IsDestroyed();
}

}  // namespace engine
