#pragma once
#include <cstdint>
#include <vector>

#include "core/objects/IDestroyOnDie.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine {
class CircleCollider2D;
}

namespace Gravik {

// The hero's loot magnet: pulls loot that enters its circle and that it can see toward the hero,
// faster and faster, and hands it to the loot's collectible parts when it arrives.
class CollectLoot : public engine::Behaviour, public IDestroyOnDie {
public:
    // Units per second per second.
    float Acceleration = 10.0f;

    float Radius() const;
    // Starts pulling the loot at once, without a sight check; loot already pulled is left as it is.
    void AddLoot(engine::Transform& loot);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    bool IsPulling(const engine::Transform& loot) const;
    bool InSight(const engine::Transform& loot) const;
    void StartPulling(engine::Transform& loot);
    // Removes index i from the three lists.
    void Forget(size_t i);

    // Entered the circle out of sight.
    std::vector<engine::Handle<engine::Transform>> watch;
    // Three parallel lists: index i of each describes the same loot.
    std::vector<engine::Handle<engine::Transform>> loots;
    std::vector<float> speeds;
    std::vector<bool> canCollectLoot;
    engine::Handle<engine::CircleCollider2D> circleCollider;
    int32_t collectorId = 0;
};

}  // namespace Gravik
