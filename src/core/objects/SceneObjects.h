#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/objects/DataStore.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

// The process-wide registries of well-known scene objects, filled and emptied by CacheObject.
// Each names the shared store of its type pair and adds nothing: `SceneObjects::Get("Hero")` is the
// shared DataStore<std::string, Handle<SceneObject>>. Entries are handles, so an object that has
// been freed reads as null.

using SceneObjectList = std::vector<engine::Handle<engine::SceneObject>>;

// One object per name; the first registered object of a name wins.
class SceneObjects : public DataStore<std::string, engine::Handle<engine::SceneObject>> {
public:
    SceneObjects() = default;
};

// Per tag, the registered objects in registration order. A lookup gets the live list, which stays
// in the registry once made, also when it becomes empty.
class TaggedObjects : public DataStore<std::string, std::shared_ptr<SceneObjectList>> {
public:
    TaggedObjects() = default;
};

// Per layer index (0 to 31), the registered objects in registration order.
class LayeredObjects : public DataStore<int, std::shared_ptr<SceneObjectList>> {
public:
    LayeredObjects() = default;
};

}  // namespace Gravik
