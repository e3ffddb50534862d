#pragma once
#include <type_traits>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace Gravik {

// Whether an engine object still counts. An object whose destruction has been requested counts as
// gone at once: its callbacks have stopped and it is freed at the end of the frame phase.
struct Liveness {
    static bool IsLive(const engine::Object* object) { return object && !object->IsDestroyed(); }

    template <typename T>
    static bool IsLive(const engine::Handle<T>& handle) {
        T* object = handle.get();
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return IsLive(static_cast<const engine::Object*>(object));
        } else {
            return IsLive(dynamic_cast<const engine::Object*>(object));
        }
    }
};

}  // namespace Gravik
