#pragma once
#include <ranges>
#include <type_traits>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace Gravik {

// Destroying many engine objects at once. Each call also has an extension form taking any
// object first, which takes no part. Null and already-freed entries are skipped.
struct ObjectUtility {
    template <std::ranges::input_range R>
    static void DestroyMany(const R& objects) {
        for (const auto& o : objects) engine::Object::Destroy(AsObject(o));
    }
    // Each after `delay` seconds of game time.
    template <std::ranges::input_range R>
    static void DestroyMany(const R& objects, float delay) {
        for (const auto& o : objects) engine::Object::Destroy(AsObject(o), delay);
    }
    // Destroys every object now. The engine keeps no separate store of assets, so allowAssets
    // changes nothing. Entries are taken as handles first: freeing an object frees its children,
    // and a child later in the list (or a repeated entry) must not be touched after that.
    template <std::ranges::input_range R>
    static void DestroyManyImmediate(const R& objects, bool allowAssets = false) {
        (void)allowAssets;
        std::vector<engine::Handle<engine::Object>> handles;
        for (const auto& o : objects) handles.emplace_back(AsObject(o));
        for (const auto& handle : handles) engine::Object::DestroyImmediate(handle.get());
    }

    template <std::ranges::input_range R>
    static void DestroyMany(const engine::Object& /*self*/, const R& objects) {
        DestroyMany(objects);
    }
    template <std::ranges::input_range R>
    static void DestroyMany(const engine::Object& /*self*/, const R& objects, float delay) {
        DestroyMany(objects, delay);
    }
    template <std::ranges::input_range R>
    static void DestroyManyImmediate(const engine::Object& /*self*/, const R& objects,
                                     bool allowAssets = false) {
        DestroyManyImmediate(objects, allowAssets);
    }

private:
    // Elements are object pointers or handles.
    template <typename E>
    static engine::Object* AsObject(const E& element) {
        if constexpr (std::is_pointer_v<E>) {
            return static_cast<engine::Object*>(element);
        } else {
            return element.get();
        }
    }
};

}  // namespace Gravik
