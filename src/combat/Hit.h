#pragma once
#include <vector>

#include "combat/IDestroyOnDieWithDelay.h"
#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class ClipPlayer;
class Material;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace Gravik {

class Health;

// An entity's answer to being hurt: its sprites flash white, its root punches its scale, its hit
// particles and hit effect play; the hero's hurt also flashes, shakes and blurs the camera.
class Hit : public engine::Behaviour, public IDestroyOnDieWithDelay {
public:
    GRAVIK_NESTED_ENUM(SpriteSize, int32_t, (Normal, 0), (Large, 1), (VeryLarge, 2), (ExtremelyLarge, 3));
    GRAVIK_NESTED_ENUM(FlashMode, int32_t, (Count, 0), (Duration, 1));

    static constexpr float flashDuration = 0.05f;
    static constexpr float punchDuration = 0.2f;
    // The punch of a size: smaller for larger sprites, 0 for a value outside the sizes.
    static float PunchScaleOf(SpriteSize size);

    std::vector<engine::Handle<engine::SpriteRenderer>> SpritesToFlash;
    engine::Handle<engine::SceneObject> HitParticleTemplate;
    bool DoNotFlash = false;
    bool DoNotPunchScale = false;
    SpriteSize Size = SpriteSize::Normal;
    engine::Color LoseArmorColor{0.2f, 0.4f, 1.0f, 0.35f};
    engine::Color HitColor{1.0f, 0.0f, 0.0f, 0.35f};
    float HitDuration = 0.2f;
    float ShakeDuration = 0.2f;
    float ShakeSpeed = 30.0f;
    float ShakeSize = 0.1f;
    float RadialTime = 0.2f;
    float RadialSize = 0.1f;

    bool isFlashing() const { return isFlashing_; }
    bool hasHitParticles() const { return static_cast<bool>(HitParticleTemplate); }
    float punchScale() const { return PunchScaleOf(Size); }
    // The longest main duration of the hit particles (0 without them): how long the death keeps it on.
    float DieDelay() const override;

    // ---- Flashes: a Try call does nothing while a flash runs; a Force call stops it first.
    void TryFlashWhiteCount(int count) { TryFlashWhite(FlashMode::Count, static_cast<float>(count), false); }
    void ForceFlashWhiteCount(int count) { TryFlashWhite(FlashMode::Count, static_cast<float>(count), true); }
    void TryFlashWhiteDuration(float duration) { TryFlashWhite(FlashMode::Duration, duration, false); }
    void ForceFlashWhiteDuration(float duration) { TryFlashWhite(FlashMode::Duration, duration, true); }
    void TryFlashWhite(FlashMode mode, float value, bool force);
    void TryStopFlashWhite();

    void OnDamageTaken(int32_t entityID, int32_t damage);
    void OnArmorLost(int32_t entityID, int32_t armorLost);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FlashRoutine(FlashMode mode, float value);
    engine::Routine FlashCount(int count);
    engine::Routine FlashFor(float duration);
    engine::Routine FlashOnce();
    void SetMaterial(engine::Material* material);
    void Punch();
    void PlayCameraHit(const engine::Color& color);

    engine::Handle<engine::SceneObject> hitParticlesObject_;
    std::vector<engine::Handle<engine::ParticleSystem>> hitParticles_;
    bool isFlashing_ = false;
    engine::Handle<Health> health_;
    engine::TweenHandle tweener_;
    bool isPlayingCameraHit_ = false;
    engine::Handle<engine::ClipPlayer> hitEffectAnimation_;
    std::vector<engine::RoutineHandle> flashRoutines_;
};

}  // namespace Gravik
