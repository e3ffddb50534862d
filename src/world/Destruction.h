#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "world/TileEnums.h"

namespace engine {
class Collider2D;
class Grid;
class SceneObject;
class Tilemap;
class Transform;
}  // namespace engine

namespace Gravik {

// A location object whose tile on the target layer a DestroyTilesAtLocations removes.
class DestructionLocation : public engine::Behaviour {
public:
    Gravik::TileLayer TargetLayer = Gravik::TileLayer::WallsAndProps;
};

// Destroys the tiles at its direct children's positions, now or after Delay; a restored
// IsDestroyed destroys them again when the level starts.
class DestroyTilesAtLocations : public engine::Behaviour {
public:
    float Delay = 0.0f;

    bool IsDestroyed() const { return isDestroyed_; }
    void SetIsDestroyed(bool value) { isDestroyed_ = value; }

    void DestroyTiles();
    void DestroyTilesNow();

    void Start() override;

private:
    bool isDestroyed_ = false;
};

// The scene's tile destruction: clears the tiles at location objects with the break effect and
// sound of each tile's destruction type, makes destroyed wall cells walkable in the path graph,
// and rebuilds the wall layer's light collider.
class DestructionManager : public engine::Behaviour {
public:
    static void DestroyTilesAtTransforms(const std::vector<engine::Transform*>& transforms);
    static DestructionManager* Instance() { return instance_.get(); }

    // "Prefabs/DestructionParticles/<Type>DestructionParticlePrefab" and its sound group; empty
    // texts for None.
    static std::string EffectTemplatePath(Gravik::DestructionType type);
    static std::string SoundGroup(Gravik::DestructionType type);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FindTilemaps();
    void DestroyTilesInternal(const std::vector<engine::Transform*>& transforms);

    static inline engine::Handle<DestructionManager> instance_;
    engine::Handle<engine::Grid> grid_;
    std::unordered_map<std::string, engine::Handle<engine::Tilemap>> allTilemaps_;
};

// Removes its own object and the others when something enters its trigger.
class DestroyOnTrigger : public engine::Behaviour {
public:
    float Delay = 0.0f;
    std::vector<engine::Handle<engine::SceneObject>> Others;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace Gravik
