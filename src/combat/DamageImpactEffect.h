#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/SoundUtility.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace Gravik {

class PlayAnimation;

// Where an impact effect stands: at the hit trigger, at the attacker or at the one hit.
GRAVIK_ENUM(ImpactLocation, int, (Damage, 0), (Attacker, 1), (Defender, 2));

// The pooled visual and sound of a hit: particles, clip animations, an optional directional
// animation, a camera shake and a sound. Done is raised once all of it has finished.
class DamageImpactEffect : public engine::Behaviour {
public:
    static constexpr float shakeDuration = 0.3f;
    static constexpr float shakeSpeed = 15.0f;
    static constexpr float shakeSize = 1.0f;

    ImpactLocation Location = ImpactLocation::Damage;
    engine::Handle<engine::Animator> DirectionalAnimator;
    bool ShakeCamera = false;
    std::string ImpactSound;

    engine::Event<DamageImpactEffect*> Done;

    void Play(const engine::Vector3& damagePosition, const engine::Vector3& attackerPosition,
              const engine::Vector3& defenderPosition);
    bool IsDone() const { return isDone; }

    void Awake() override;
    void LateUpdate() override;

private:
    bool HasFinishedPlaying() const;

    std::vector<engine::Handle<engine::ParticleSystem>> particles;
    std::vector<engine::Handle<PlayAnimation>> animations;
    PlaySoundResult playSoundResult;
    engine::Vector3 impactPosition = engine::Vector3::zero();
    bool isDone = true;
    int playedFrame = -1;
};

}  // namespace Gravik
