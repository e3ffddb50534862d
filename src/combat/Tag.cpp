/*
 * Tests tags on the object registered for an entity id; the object and component overloads resolve
 * their id first, so a child is judged by its entity's tag.
 */
#include "combat/Tag.h"

#include "shared/EntityManager.h"

namespace Gravik {

bool Tag::IsTagged(int32_t entityId, std::string_view tag) {
    const engine::SceneObject* root = EntityManager::Get(entityId);
    return root && root->CompareTag(tag);
}

bool Tag::IsTagged(const engine::SceneObject& object, std::string_view tag) {
    return IsTagged(EntityManager::GetID(object), tag);
}

bool Tag::IsTagged(const engine::Component& component, std::string_view tag) {
    return IsTagged(EntityManager::GetID(component), tag);
}

}  // namespace Gravik
