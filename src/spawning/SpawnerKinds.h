#pragma once
#include <cstdint>
#include <vector>

#include "core/collections/FloatRange.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "spawning/Spawner.h"

namespace Gravik {

// Spawns around a marker (its own transform unless one is set), within Offset of it.
class LocationSpawner : public Spawner {
public:
    FloatRange Offset{0, 0};
    engine::Handle<engine::Transform> SpawnLocation;
    bool DoNotPlaySpawnAnim = false;

protected:
    bool playSpawnAnimation() const override { return !DoNotPlaySpawnAnim; }
    void Initialize() override;
    engine::Vector3 GetSpawnPosition() override;
};

// Drops each monster from the marker in an arc to a free point Offset away; with none free (20
// tries, no pits) the monster dies silently the next frame and counts as killed.
class DropSpawner : public LocationSpawner {
protected:
    bool playSpawnAnimation() const override { return false; }
    void OnSpawnMonster(engine::SceneObject& monster) override;
};

// Spawns at its markers in turn (or at random): each child without children is a marker; a child
// with children gives its children instead.
class PatternSpawner : public Spawner {
public:
    bool Randomize = false;
    bool DoNotPlaySpawnAnim = false;

protected:
    bool playSpawnAnimation() const override { return !DoNotPlaySpawnAnim; }
    void Initialize() override;
    engine::Vector3 GetSpawnPosition() override;

    size_t nextIndex_ = 0;
    std::vector<engine::Handle<engine::Transform>> locations_;
};

// A pattern whose monsters rise in rings: a blocked marker moves them to the first ring around it
// (0.1 to 3.2 units) with a free point, else to the spawner itself.
class SummonSpawner : public PatternSpawner {
public:
    static constexpr float checkRadius = 0.3f;

protected:
    engine::Vector3 GetSpawnPosition() override;
};

// Spawns at free points of a rectangle centred on it: 20 draws, then its own position.
class ZoneSpawner : public Spawner {
public:
    static constexpr float checkRadius = 1.0f;
    static constexpr int maxTries = 20;
    engine::Vector2 Size{1, 1};
    bool RequireLineOfSight = false;

protected:
    bool playSpawnAnimation() const override { return true; }
    engine::Vector3 GetSpawnPosition() override;
};

}  // namespace Gravik
