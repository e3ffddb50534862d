/*
 * Works out which behaviours under a root stop at death and in what order. Get collects types,
 * sorts them with requirements first, matches them to the behaviours present and reverses the
 * result, so that dependents lead. ThirdPartyScripts supplies the head of the type list, and the
 * sorter falls back to the unsorted list on a cycle.
 */
#include "combat/DestroyableScripts.h"

#include <algorithm>
#include <stdexcept>

#include "core/collections/TypologicalSort.h"
#include "core/objects/IDestroyOnDie.h"
#include "core/scene/RequireComponent.h"
#include "engine/base/Log.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/light/LightCollider2D.h"
#include "engine/path/Avoidance.h"
#include "engine/path/PathAgent.h"
#include "engine/path/Seeker.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

const std::vector<const engine::TypeInfo*>& DestroyableScripts::ThirdPartyScripts() {
    // Built on the first call and shared afterwards. Get copies it before adding types, so the
    // shared list stays unchanged.
    static const std::vector<const engine::TypeInfo*> types = [] {
        std::vector<const engine::TypeInfo*> list;
        for (const engine::TypeInfo* t : {engine::TypeRegistry::Find<engine::PathAgent>(),
                                          engine::TypeRegistry::Find<engine::BehaviorTree>(),
                                          engine::TypeRegistry::Find<engine::AvoidanceAgent>(),
                                          engine::TypeRegistry::Find<engine::Seeker>(),
                                          engine::TypeRegistry::Find<engine::SimpleSmoother>(),
                                          engine::TypeRegistry::Find<engine::LightCollider2D>()})
            if (t) list.push_back(t);
        return list;
    }();
    return types;
}

std::vector<engine::Behaviour*> DestroyableScripts::Get(engine::SceneObject& root) {
    std::vector<const engine::TypeInfo*> types = ThirdPartyScripts();
    for (IDestroyOnDie* marker : root.GetComponentsInChildren<IDestroyOnDie>()) {
        // Several markers of one type add it once; a marker without a registered type is skipped.
        const engine::TypeInfo* type = engine::TypeRegistry::OfObject(*marker);
        if (type && std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    const engine::TypeInfo* behaviour = engine::TypeRegistry::Find<engine::Behaviour>();
    // Requirements that are not registered behaviours are dropped, since the result can hold only
    // behaviours.
    const auto needs = [behaviour](const engine::TypeInfo* type) {
        std::vector<const engine::TypeInfo*> needed;
        for (const std::type_index& id : RequireComponent::Of(type->Id()))
            if (const engine::TypeInfo* r = engine::TypeRegistry::Find(id);
                r && behaviour && r->IsA(*behaviour))
                needed.push_back(r);
        return needed;
    };
    // When the sort throws, the assignment never happens and types keeps its found order.
    try {
        types = TypologicalSort::TSort(types, needs, true);
    } catch (const std::runtime_error& cycle) {
        engine::Log::Error(cycle.what(), &root);
    }
    std::vector<engine::Behaviour*> scripts;
    const std::vector<engine::Behaviour*> present = root.GetComponentsInChildren<engine::Behaviour>();
    // IsA also accepts derived types, so a component may match several entries; it keeps the place
    // of the first.
    for (const engine::TypeInfo* type : types)
        for (engine::Behaviour* component : present) {
            const engine::TypeInfo* own = engine::TypeRegistry::OfObject(*component);
            if (own && own->IsA(*type) &&
                std::find(scripts.begin(), scripts.end(), component) == scripts.end())
                scripts.push_back(component);
        }
    // If A requires B, the sort gives B, A and this turns it into A, B.
    std::reverse(scripts.begin(), scripts.end());
    return scripts;
}

}  // namespace Gravik
