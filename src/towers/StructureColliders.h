#pragma once
#include <cstdint>

#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "towers/Build.h"

namespace engine {
class CircleCollider2D;
}  // namespace engine

namespace Gravik {

class GraphUpdateSceneEntity;
class Health;
class Movement;

// Makes a structure solid for the hero once the hero is off it, so that one built under his feet
// neither traps nor shoves him: no earlier than 1.5 s after it starts, at the first check with the
// hero off it once 0.5 s have passed since he was last on it or 2 s of checking have passed.
class StructureCollider : public engine::Behaviour {
public:
    static constexpr float initialDelay = 1.0f;
    static constexpr float checkFrequency = 0.1f;
    static constexpr float enableDelay = 0.5f;
    static constexpr float maxEnableDelay = 2.0f;

    bool IsHeroOverTower() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void RestartTimers();

    engine::Handle<engine::CircleCollider2D> structureCollider;
    float initialTimer = 0.0f;
    float checkTimer = 0.0f;
    float enableTimer = 0.0f;
    float maxEnableTimer = 0.0f;
    bool hasStarted = false;
};

// A tower's collider, which the hero dashes through. Its first frame leaves `hasStarted` unset, so
// after a dash the collider comes back at the first check with the hero off the tower.
class TowerCollider : public StructureCollider {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDashStarted(engine::Vector2 from, engine::Vector2 direction);
    void OnDashEnded(engine::Vector2 from, engine::Vector2 direction);

    engine::Handle<Movement> movement;
};

// Smoke on a damaged structure in three stages, at most one stage per health update.
class StructureSmoke : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> LightSmokeParticleTemplate;
    engine::Handle<engine::SceneObject> ModerateSmokeParticleTemplate;
    engine::Handle<engine::SceneObject> HeavySmokeParticleTemplate;

    int32_t Stages() const { return index; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnHealthUpdated(int32_t entityID, int32_t current, int32_t maximum);
    void OnDied(int32_t entityID);

    engine::Handle<engine::SceneObject> whiteSmoke;
    engine::Handle<engine::SceneObject> orangeSmoke;
    engine::Handle<engine::SceneObject> redSmoke;
    engine::Handle<Health> health;
    int32_t index = 0;
};

// Recalls the towers standing in the box of the graph-update entity beside it, just before it
// marks the ground.
class RecallTowerOnGraphUpdate : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnBeforeApplyTag();

    engine::Handle<GraphUpdateSceneEntity> graphUpdate;
};

// ClassicTD: towers are no targets for the monsters' attacks.
class ModifyTowerMakeNonTargetable : public engine::Behaviour, public ITowerModifier {
public:
    void Modify(engine::SceneObject& tower) override;
};

}  // namespace Gravik
