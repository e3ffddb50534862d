#include "towers/ProjectilePool.h"

#include <cstdint>
#include <deque>
#include <map>
#include <typeinfo>
#include <vector>

#include "combat/Damage.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "shared/Entity.h"
#include "shared/EntityID.h"
#include "shared/EntityManager.h"
#include "towers/BaseProjectile.h"

using namespace engine;

namespace Gravik {

namespace {

struct Idle {
    Handle<SceneObject> root;
    Handle<BaseProjectile> projectile;
};

struct Pools {
    // By the template's instance id: looked up only, never walked.
    std::map<int32_t, std::deque<Idle>> idle;
    std::vector<uint64_t> stamp;  // Release's scratch
};

// Parts whose whole state is their fields, what the physics scene and drawing make of them, or
// what the reuse hooks give again.
bool ReusablePart(const Component& part) {
    if (dynamic_cast<const Transform*>(&part) || dynamic_cast<const Collider2D*>(&part) ||
        dynamic_cast<const Rigidbody2D*>(&part) || dynamic_cast<const Renderer*>(&part) ||
        dynamic_cast<const Entity*>(&part))
        return true;
    if (const auto* damage = dynamic_cast<const Damage*>(&part))
        return typeid(*damage) == typeid(Damage) || typeid(*damage) == typeid(Heal);
    if (const auto* projectile = dynamic_cast<const BaseProjectile*>(&part)) return projectile->IsReusable();
    return false;
}

// The same shape as the template (objects, component types in their places), every part reusable.
bool ReusableTree(const SceneObject& copy, const SceneObject& original) {
    const std::vector<Component*> parts = copy.GetComponents<Component>();
    const std::vector<Component*> originals = original.GetComponents<Component>();
    if (parts.size() < originals.size()) return false;
    for (size_t i = 0; i < originals.size(); ++i)
        if (typeid(*parts[i]) != typeid(*originals[i]) || !ReusablePart(*parts[i])) return false;
    // The entity's stamps, added as it woke, stay bound to it.
    for (size_t i = originals.size(); i < parts.size(); ++i)
        if (!dynamic_cast<const EntityID*>(parts[i])) return false;
    const Transform& t = copy.transform();
    const Transform& o = original.transform();
    if (t.childCount() != o.childCount()) return false;
    for (int i = 0; i < t.childCount(); ++i)
        if (!ReusableTree(t.GetChild(i)->sceneObject(), o.GetChild(i)->sceneObject())) return false;
    return true;
}

// What ReusableTree's answer rests on, object by object in order: the object, its component list's
// revision and its number of children. While it stays the same, so does the answer (kinds and
// types are fixed; a template does not change).
void ShapeStamp(const SceneObject& object, std::vector<uint64_t>& out) {
    const Transform& t = object.transform();
    out.push_back(static_cast<uint32_t>(object.InstanceId()));
    out.push_back(object.componentsRevision());
    out.push_back(static_cast<uint64_t>(t.childCount()));
    for (int i = 0; i < t.childCount(); ++i) ShapeStamp(t.GetChild(i)->sceneObject(), out);
}

}  // namespace

SceneObject* ProjectilePool::Take(const SceneObject& projectileTemplate, const Vector3& position,
                                  const Quaternion& rotation, Transform* parent) {
    if (!World::Current()) return Instantiate(projectileTemplate, position, rotation, parent);
    std::deque<Idle>& idle = WorldState<Pools>().idle[projectileTemplate.InstanceId()];
    while (!idle.empty()) {
        const Idle next = idle.front();
        idle.pop_front();
        SceneObject* root = next.root.get();
        BaseProjectile* projectile = next.projectile.get();
        if (!root || !projectile) continue;
        if (!Refill(projectileTemplate, *root, position, rotation, parent)) {
            Object::Destroy(root);
            continue;
        }
        if (Entity* entity = root->GetComponent<Entity>()) EntityManager::Register(entity);
        projectile->Reuse();
        root->SetActive(true);
        return root;
    }
    SceneObject* made = Instantiate(projectileTemplate, position, rotation, parent);
    if (made)
        if (BaseProjectile* projectile = made->GetComponentInChildren<BaseProjectile>(true))
            projectile->TakenFrom(projectileTemplate, *made);
    return made;
}

bool ProjectilePool::Release(BaseProjectile& projectile) {
    const SceneObject* original = projectile.pooledFrom.get();
    SceneObject* root = projectile.pooledRoot.get();
    if (!original || !root || root != &projectile.sceneObject() || !World::Current()) return false;
    std::deque<Idle>& idle = WorldState<Pools>().idle[original->InstanceId()];
    if (static_cast<int>(idle.size()) >= kIdlePerTemplate) return false;
    // The copy and its template as they stood when last found reusable: the same answer.
    std::vector<uint64_t>& stamp = WorldState<Pools>().stamp;
    stamp.clear();
    ShapeStamp(*root, stamp);
    ShapeStamp(*original, stamp);
    if (stamp != projectile.reusableStamp) {
        if (!ReusableTree(*root, *original)) return false;
        projectile.reusableStamp = stamp;
    }
    // As destruction runs them: every part switched off first, then what the projectile does as
    // it goes.
    root->SetActive(false);
    projectile.GoIdle();
    if (Entity* entity = root->GetComponent<Entity>()) EntityManager::Unregister(entity);
    if (Rigidbody2D* body = root->GetComponent<Rigidbody2D>()) {
        body->SetVelocity(Vector2::zero());
        body->SetAngularVelocity(0.0f);
    }
    idle.push_back({root, &projectile});
    return true;
}

int ProjectilePool::IdleCount(const SceneObject& projectileTemplate) {
    if (!World::Current()) return 0;
    const auto& pools = WorldState<Pools>().idle;
    const auto it = pools.find(projectileTemplate.InstanceId());
    if (it == pools.end()) return 0;
    int live = 0;
    for (const Idle& i : it->second) live += i.root && i.projectile ? 1 : 0;
    return live;
}

}  // namespace Gravik
