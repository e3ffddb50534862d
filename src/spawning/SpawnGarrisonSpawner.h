#pragma once
#include <vector>

#include "audio/SoundUtility.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class SpriteRenderer;
}

namespace Gravik {

class GarrisonSpawner;
class Health;

// Buries a den 2 units down under its mask until it is triggered, then raises it over its rolled
// SpawnTime after its rolled StartDelay, shaking, with its particles and sound; just before the end
// the den is revealed (mask off, its display, triggers, graph updater, avoidance and light collider
// back) and this component goes. A den that starts dead or has no spawn time stays as it is.
class SpawnGarrisonSpawner : public engine::Behaviour {
public:
    static constexpr float buriedDepth = 2.0f;
    static constexpr float revealLead = 0.1f;
    static constexpr float soundFade = 0.5f;

    engine::Handle<engine::SceneObject> Mask;
    engine::Handle<engine::SceneObject> UI;
    std::vector<engine::Handle<engine::SceneObject>> Triggers;
    engine::Handle<engine::SceneObject> SpawnParticleTemplate;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnTriggered(int32_t id);
    void Reveal();
    void SetBuried(bool buried);

    engine::Handle<GarrisonSpawner> garrison_;
    engine::Handle<Health> health_;
    engine::Handle<engine::SceneObject> particles_;
    engine::Handle<engine::SpriteRenderer> sprite_;
    engine::Vector3 maskPosition_;
    float startDelay_ = 0;
    float spawnTime_ = 0;
    bool buried_ = false;
    PlaySoundResult risingSound_;
};

}  // namespace Gravik
