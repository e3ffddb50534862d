/*
 * Holds behaviours that tie structures to their surroundings. The colliders keep a structure's
 * circle off until the hero has moved clear, so that it does not turn solid on top of them, and
 * the tower variant is also disabled while the hero dashes. The smoke component adds effects in
 * stages as health falls. Another recalls the towers inside an area just before its graph update
 * is applied, and the last changes a tower's layer. Apart from the layer change, each finds its
 * partners in Awake or Start, and those that listen to events detach again in OnDestroy.
 */
#include "towers/StructureColliders.h"

#include "ai/GraphUpdateSceneEntity.h"
#include "ai/Movement.h"
#include "combat/Health.h"
#include "core/scene/Layer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

// ---- Structure and tower colliders.

void StructureCollider::Awake() {
    EntityManager::Register<StructureCollider>(this);
    structureCollider = GetComponent<CircleCollider2D>();
    RestartTimers();
}

void StructureCollider::Start() {
    hasStarted = true;
}

void StructureCollider::OnEnable() {
    // The first enable comes before Start, when the timers set by Awake are still fresh.
    if (hasStarted) RestartTimers();
}

void StructureCollider::OnDisable() {
    if (CircleCollider2D* circle = structureCollider.get()) circle->SetEnabled(false);
}

void StructureCollider::OnDestroy() {
    EntityManager::Unregister<StructureCollider>(this);
}

// Starts the whole wait over with the circle off. The circle comes back only through the checks in
// Update.
void StructureCollider::RestartTimers() {
    if (CircleCollider2D* circle = structureCollider.get()) circle->SetEnabled(false);
    initialTimer = initialDelay;
    checkTimer = checkFrequency;
    enableTimer = enableDelay;
    maxEnableTimer = maxEnableDelay;
}

// Tests the circle's own radius around the structure against the hero collider layer alone, so
// other objects standing there do not count.
bool StructureCollider::IsHeroOverTower() const {
    const CircleCollider2D* circle = structureCollider.get();
    const Vector3 p = transform().position();
    return Physics2D::OverlapCircle({p.x, p.y}, circle ? circle->radius() : 0.0f,
                                    1 << static_cast<int>(Layer::HeroCollider)) != nullptr;
}

// Waits out initialTimer, then tests for the hero once per checkFrequency. Each test that finds
// the hero restarts enableTimer. With a frequency of 0.2 and an enableDelay of 0.5, tests after
// the hero leaves see about 0.3, 0.1 and -0.1 remaining, so the third switches the circle on. Once
// maxEnableTimer has run out, the first clear test is enough, but a hero still on the spot keeps
// the circle off however long that takes.
void StructureCollider::Update() {
    CircleCollider2D* circle = structureCollider.get();
    if (!circle || circle->enabled()) return;
    const float dt = Time::deltaTime();
    if (initialTimer > 0) {
        initialTimer -= dt;
        return;
    }
    if (checkTimer > 0) {
        checkTimer -= dt;
        enableTimer -= dt;
        maxEnableTimer -= dt;
        return;
    }
    checkTimer = checkFrequency;
    if (IsHeroOverTower())
        enableTimer = enableDelay;
    else if (enableTimer <= 0 || maxEnableTimer <= 0)
        circle->SetEnabled(true);
}

void TowerCollider::Start() {
    movement = EntityManager::Get<Movement>(0);
    if (Movement* m = movement.get()) {
        m->DashStarted.Add(this, &TowerCollider::OnDashStarted);
        m->DashEnded.Add(this, &TowerCollider::OnDashEnded);
    }
}

void TowerCollider::OnDestroy() {
    // The override replaces the base method, so without this call the collider would stay
    // registered after its destruction.
    StructureCollider::OnDestroy();
    if (Movement* m = movement.get()) {
        m->DashStarted.Remove(this, &TowerCollider::OnDashStarted);
        m->DashEnded.Remove(this, &TowerCollider::OnDashEnded);
    }
}

void TowerCollider::OnDashStarted(Vector2, Vector2) {
    // Disabling the component also runs OnDisable, which is what switches the circle off.
    SetEnabled(false);
}

void TowerCollider::OnDashEnded(Vector2, Vector2) {
    SetEnabled(true);
}

// ---- Smoke.

void StructureSmoke::Start() {
    health = EntityManager::Get<Health>(*this);
    if (Health* h = health.get()) {
        h->HealthUpdated.Add(this, &StructureSmoke::OnHealthUpdated);
        h->Died.Add(this, &StructureSmoke::OnDied);
    }
}

void StructureSmoke::OnDestroy() {
    if (Health* h = health.get()) {
        h->HealthUpdated.Remove(this, &StructureSmoke::OnHealthUpdated);
        h->Died.Remove(this, &StructureSmoke::OnDied);
    }
}

// Each update advances at most one stage, in fixed order. A drop from 100 to 25 out of 100 gives a
// ratio of 0.25, yet with index at 0 only the light smoke appears; the next two updates at that
// health add the moderate and the heavy one. The index never goes back, so healing removes no
// smoke and later damage does not repeat a stage. A maximum of 0 counts as a ratio of 0.
void StructureSmoke::OnHealthUpdated(int32_t, int32_t current, int32_t maximum) {
    const float r = maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f;
    const Handle<SceneObject>* smoke = nullptr;
    Handle<SceneObject>* slot = nullptr;
    if (index == 0 && r <= 0.7f) {
        smoke = &LightSmokeParticleTemplate;
        slot = &whiteSmoke;
    } else if (index == 1 && r <= 0.5f) {
        smoke = &ModerateSmokeParticleTemplate;
        slot = &orangeSmoke;
    } else if (index == 2 && r <= 0.3f) {
        smoke = &HeavySmokeParticleTemplate;
        slot = &redSmoke;
    }
    if (!slot) return;
    // Advances even when the template is empty, so a stage without an effect does not block the
    // ones after it.
    ++index;
    if (SceneObject* templ = smoke->get())
        *slot = engine::Instantiate(*templ, transform().position() + Vector3{0, 0.5f, 0},
                                    Quaternion::identity(), &transform());
}

// Removes whichever stages were created; the handles of stages not reached are empty and are
// passed over.
void StructureSmoke::OnDied(int32_t) {
    for (Handle<SceneObject>* smoke : {&whiteSmoke, &orangeSmoke, &redSmoke})
        if (SceneObject* o = smoke->get()) Object::Destroy(o);
}

// ---- Recall before a graph update.

void RecallTowerOnGraphUpdate::Start() {
    graphUpdate = GetComponent<GraphUpdateSceneEntity>();
    if (GraphUpdateSceneEntity* g = graphUpdate.get())
        g->OnBeforeApplyTag.Add(this, &RecallTowerOnGraphUpdate::OnBeforeApplyTag);
}

void RecallTowerOnGraphUpdate::OnDestroy() {
    if (GraphUpdateSceneEntity* g = graphUpdate.get())
        g->OnBeforeApplyTag.Remove(this, &RecallTowerOnGraphUpdate::OnBeforeApplyTag);
}

void RecallTowerOnGraphUpdate::OnBeforeApplyTag() {
    GraphUpdateSceneEntity* g = graphUpdate.get();
    Build* build = EntityManager::Get<Build>(0);
    if (!g || !build) return;
    const Bounds box = g->Bounds();
    for (int32_t id : build->PlacedTowerIDs()) {
        SceneObject* tower = EntityManager::Get(id);
        // Only the tower's position counts: one that merely overlaps the edge of the box stays.
        // Ids that no longer lead to an object are skipped.
        if (!tower || !box.Contains(tower->transform().position())) continue;
        // The tower's own ground marking would be undone by its recall after this update's.
        if (auto* own = EntityManager::Get<GraphUpdateSceneEntity>(id)) Object::Destroy(own);
        build->RecallTower(id);
    }
}

// ---- ClassicTD.

void ModifyTowerMakeNonTargetable::Modify(SceneObject& tower) {
    // The Health component itself stays as it was. Only the object's layer changes, so searches
    // whose mask leaves out layer 0 no longer find the tower.
    if (Health* health = tower.GetComponent<Health>()) health->sceneObject().SetLayer(0);
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::StructureCollider, "StructureCollider") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(Gravik::TowerCollider, "TowerCollider") {
    type.Base<Gravik::StructureCollider>();
}

GRAVIK_REFLECT(Gravik::StructureSmoke, "StructureSmoke") {
    type.Base<engine::Behaviour>()
        .Field("LightSmokeParticleTemplate", &StructureSmoke::LightSmokeParticleTemplate)
        .Field("ModerateSmokeParticleTemplate", &StructureSmoke::ModerateSmokeParticleTemplate)
        .Field("HeavySmokeParticleTemplate", &StructureSmoke::HeavySmokeParticleTemplate);
}

GRAVIK_REFLECT(Gravik::RecallTowerOnGraphUpdate, "RecallTowerOnGraphUpdate") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(Gravik::ModifyTowerMakeNonTargetable, "ModifyTowerMakeNonTargetable") {
    type.Base<engine::Behaviour>();
}
