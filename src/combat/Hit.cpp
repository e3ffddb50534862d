/*
 * Shows hits on an entity: particles, an effect clip, a white flash, a scale punch, and sound and
 * camera effects chosen by tag. Awake finds the Health on the same object and builds the effects;
 * Start subscribes to DamageTaken and ArmorLost, whose handlers start the rest. Flags and the
 * tween handle keep a running flash, punch or camera hit from being started again. The flash swaps
 * the sprites between two shared materials in nested routines, so code that cuts it short must
 * also put the default material back.
 */
#include "combat/Hit.h"

#include <algorithm>

#include "audio/SoundUtility.h"
#include "combat/Health.h"
#include "combat/Tag.h"
#include "core/scene/ComponentX.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/assets/Resources.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "fx/CameraEffectsUtility.h"
#include "fx/ScreenshotTool.h"
#include "services/peripherals/Corsair.h"
#include "shared/EntityManager.h"

using engine::Time;
using namespace Gravik;

namespace Gravik {

namespace {

// Loaded once for every Hit, and again after the resources were emptied.
engine::Material* FlashMaterial() {
    static engine::Handle<engine::Material> material;
    if (!material) material = engine::Resources::Load<engine::Material>("Materials/FlashMaterial");
    return material.get();
}

// One plain material for every Hit, put back after a flash in place of whatever the sprite had
// before.
engine::Material* DefaultMaterial() {
    static engine::Handle<engine::Material> material;
    if (!material) material = engine::Material::Create();
    return material.get();
}

engine::SceneObject* HitEffectTemplate() {
    static engine::Handle<engine::SceneObject> hitEffect;
    // TryLoad may yield nothing; Awake then skips the effect, and the next call tries again.
    if (!hitEffect)
        hitEffect = engine::Resources::TryLoad<engine::SceneObject>(
            "Templates/VisualEffectTemplates/HitEffectTemplate");
    return hitEffect.get();
}

}  // namespace

float Hit::PunchScaleOf(SpriteSize size) {
    switch (size) {
        case SpriteSize::Normal:
            return 0.1f;
        case SpriteSize::Large:
            return 0.05f;
        case SpriteSize::VeryLarge:
            return 0.025f;
        case SpriteSize::ExtremelyLarge:
            return 0.0125f;
        default:
            return 0.0f;
    }
}

float Hit::DieDelay() const {
    if (!hasHitParticles()) return 0.0f;
    // The longest system decides: durations of 0.3 and 0.8 give 0.8. With no live system the
    // result stays 0.
    float longest = 0.0f;
    for (const auto& p : hitParticles_)
        if (p) longest = std::max(longest, p->main.duration);
    return longest;
}

void Hit::Awake() {
    EntityManager::Register(this);
    health_ = sceneObject().GetComponent<Health>();
    // Called for its caching: the load happens here rather than at the first flash.
    FlashMaterial();
    if (HitParticleTemplate) {
        engine::SceneObject* particles = engine::Instantiate(*HitParticleTemplate, transform().position(),
                                                             engine::Quaternion::identity(), &transform());
        if (particles) {
            particles->SetName("HitParticle");
            hitParticlesObject_ = particles;
            for (engine::ParticleSystem* p : particles->GetComponentsInChildren<engine::ParticleSystem>())
                hitParticles_.emplace_back(p);
        }
    }
    if (engine::SceneObject* effect = HitEffectTemplate()) {
        engine::SceneObject* made =
            engine::Instantiate(*effect, transform().position(), transform().rotation(), &transform());
        if (made) {
            made->SetName("HitEffect");
            hitEffectAnimation_ = made->GetComponentInChildren<engine::ClipPlayer>();
        }
    }
}

void Hit::Start() {
    if (!health_) return;
    health_->DamageTaken.Add(this, &Hit::OnDamageTaken);
    health_->ArmorLost.Add(this, &Hit::OnArmorLost);
}

void Hit::OnDestroy() {
    EntityManager::Unregister(this);
    // The Health may be gone already, hence the check; if it lives on, its events must drop their
    // bindings to this object.
    if (health_) {
        health_->DamageTaken.Remove(this, &Hit::OnDamageTaken);
        health_->ArmorLost.Remove(this, &Hit::OnArmorLost);
    }
    if (hitParticlesObject_) engine::Object::Destroy(hitParticlesObject_.get());
    // A flash cut off by the destruction would otherwise leave surviving sprites in the flash
    // material.
    SetMaterial(DefaultMaterial());
}

void Hit::OnDamageTaken(int32_t, int32_t damage) {
    // Health raises DamageTaken with 0 when armor took the whole hit; that case is left to
    // OnArmorLost.
    if (damage <= 0 || !enabled() || (health_ && health_->StartDead())) return;
    for (const auto& p : hitParticles_)
        if (p) p->Play();
    if (hitEffectAnimation_) hitEffectAnimation_->Play();
    TryFlashWhite(FlashMode::Count, 1, false);
    Punch();
    if (Tag::IsPlayer(*this)) {
        SoundUtility::PlaySound3DFollowTransformAndForget("CharacterGravikHit", transform());
        // Health raises ArmorLost before DamageTaken, so a hit that breaks through armor has
        // already started the camera effect in LoseArmorColor, and this call returns early.
        PlayCameraHit(HitColor);
        CorsairBridge::Corsair::CgSdkSetEvent("SDKL_AlertEdgesRed");
    } else if (Tag::IsTower(*this)) {
        SoundUtility::PlaySound3DFollowTransformAndForget("TurretCommonTakeDamage", transform());
    }
}

void Hit::OnArmorLost(int32_t, int32_t armorLost) {
    if (armorLost > 0 && enabled() && sceneObject().tag() == Tag::Player) PlayCameraHit(LoseArmorColor);
}

void Hit::Punch() {
    if (DoNotPunchScale || tweener_.IsPlaying()) return;
    // Punches the entity's root, so the whole entity scales and not just the object that holds the
    // Hit.
    engine::SceneObject* root = EntityManager::Get(EntityManager::GetID(*this));
    if (!root) root = &sceneObject();
    const float punch = punchScale();
    tweener_ =
        engine::Tweens::PunchScale(root->transform(), engine::Vector3(punch, punch, 0), punchDuration, 10, 1);
}

void Hit::PlayCameraHit(const engine::Color& color) {
    if (isPlayingCameraHit_) return;
    // Held for HitDuration, whatever the shake and radial times are; further hits in that time add
    // no camera effect.
    isPlayingCameraHit_ = true;
    CameraEffectsUtility::Hit(color, HitDuration);
    CameraEffectsUtility::EarthQuakeShake(ShakeDuration, ShakeSpeed, ShakeSize);
    CameraEffectsUtility::Radial(0.5f, 0.5f, RadialTime, RadialSize);
    ComponentX::DoIn(
        this, [this](const CallArgs&) { isPlayingCameraHit_ = false; }, HitDuration);
}

// The value is read by mode: seconds for Duration, otherwise a number of flashes. force ends a
// running flash first, since isFlashing_ would otherwise turn the call away.
void Hit::TryFlashWhite(FlashMode mode, float value, bool force) {
    if (force) TryStopFlashWhite();
    if (ScreenshotTool::IsEnabled() || isFlashing_ || DoNotFlash || !sceneObject().activeInHierarchy())
        return;
    isFlashing_ = true;
    flashRoutines_.push_back(StartRoutine(FlashRoutine(mode, value)));
}

void Hit::TryStopFlashWhite() {
    if (!isFlashing_) return;
    for (engine::RoutineHandle r : flashRoutines_) StopRoutine(r);
    flashRoutines_.clear();
    // The stop can fall between the two swaps of FlashOnce, with the flash material still on.
    SetMaterial(DefaultMaterial());
    isFlashing_ = false;
}

engine::Routine Hit::FlashRoutine(FlashMode mode, float value) {
    if (mode == FlashMode::Duration)
        co_await FlashFor(value);
    else
        co_await FlashCount(static_cast<int>(value));
    // Reached only when the flash runs to its end; TryStopFlashWhite does the same for one cut
    // short.
    flashRoutines_.clear();
    isFlashing_ = false;
}

engine::Routine Hit::FlashCount(int count) {
    for (int i = 0; i < count; ++i) co_await FlashOnce();
}

engine::Routine Hit::FlashFor(float duration) {
    // The time is checked only between flashes, so the last one runs out in full: with
    // flashDuration 0.1 and duration 0.5, flashes start at about 0, 0.2 and 0.4 and end near 0.6.
    const float start = Time::time();
    while (Time::time() - start < duration) co_await FlashOnce();
}

engine::Routine Hit::FlashOnce() {
    SetMaterial(FlashMaterial());
    co_await engine::Seconds{flashDuration};
    SetMaterial(DefaultMaterial());
    // This second wait keeps repeated flashes apart; without it the next would begin at once and
    // the sprites would seem to stay white.
    co_await engine::Seconds{flashDuration};
}

void Hit::SetMaterial(engine::Material* material) {
    for (const auto& sprite : SpritesToFlash)
        if (sprite) sprite->sharedMaterial = material;
}

}  // namespace Gravik

GRAVIK_REFLECT(Hit::SpriteSize, "Hit.SpriteSize") {
    type.Values();
}

GRAVIK_REFLECT(Hit::FlashMode, "Hit.FlashMode") {
    type.Values();
}

// Runtime state such as isFlashing_ and the created effects is not listed; Awake and the handlers
// set it up.
GRAVIK_REFLECT(Hit, "Hit") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDieWithDelay>()
        .Field("SpritesToFlash", &Hit::SpritesToFlash)
        .Field("HitParticleTemplate", &Hit::HitParticleTemplate)
        .Field("DoNotFlash", &Hit::DoNotFlash)
        .Field("DoNotPunchScale", &Hit::DoNotPunchScale)
        .Field("Size", &Hit::Size)
        .Field("LoseArmorColor", &Hit::LoseArmorColor)
        .Field("HitColor", &Hit::HitColor)
        .Field("HitDuration", &Hit::HitDuration)
        .Field("ShakeDuration", &Hit::ShakeDuration)
        .Field("ShakeSpeed", &Hit::ShakeSpeed)
        .Field("ShakeSize", &Hit::ShakeSize)
        .Field("RadialTime", &Hit::RadialTime)
        .Field("RadialSize", &Hit::RadialSize);
}
