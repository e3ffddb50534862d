#include "combat/Tag.h"

#include "shared/EntityManager.h"

namespace Gravik {

bool Tag::IsTagged(int32_t entityId, std::string_view tag) {
    const engine::SceneObject* root = EntityManager::Get(entityId);
    return root && root->CompareTag(tag);
}

bool Tag::IsPlayer(const engine::SceneObject& object) {
    return IsPlayer(EntityManager::GetID(object));
}

}  // namespace Gravik
