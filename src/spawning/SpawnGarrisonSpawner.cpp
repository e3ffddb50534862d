/*
 * Hides a den underground until it is triggered, then times its rise and hands it back to normal
 * play. Start lowers the den and switches its parts off, OnTriggered starts the movement, shake,
 * particles and sound together, and Reveal switches the parts back on and destroys this component.
 * The delays come from one reading of StartDelay and SpawnTime kept in Start, so these effects
 * stay in step. OnDestroy is the common end for a finished rise, a den that never needed one and a
 * den removed early.
 */
#include "spawning/SpawnGarrisonSpawner.h"

#include "ai/GraphUpdateSceneEntity.h"
#include "audio/Sfx.h"
#include "combat/Health.h"
#include "core/scene/ComponentX.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/light/LightCollider2D.h"
#include "engine/path/Avoidance.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "shared/EntityManager.h"
#include "spawning/GarrisonData.h"
#include "spawning/GarrisonSpawner.h"

using namespace engine;

namespace Gravik {

namespace {
constexpr float kShakeDegrees = 30.0f;
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 30.0f;
// Seconds the shake goes on after the rise: with a spawn time of 2 it lasts 2.5.
constexpr float kShakeOverrun = 0.5f;
}  // namespace

void SpawnGarrisonSpawner::Awake() {
    EntityManager::Register(this);
}

void SpawnGarrisonSpawner::Start() {
    garrison_ = EntityManager::Get<GarrisonSpawner>(*this);
    health_ = EntityManager::Get<Health>(*this);
    GarrisonSpawner* garrison = garrison_.get();
    Health* health = health_.get();
    // A den that is dead, or that does not spawn in, is never lowered; destroying the component
    // still removes its mask through OnDestroy.
    if (!garrison || !garrison->SpawnsIn() || (health && (health->StartDead() || health->IsDead()))) {
        Destroy(this);
        return;
    }
    startDelay_ = garrison->StartDelay.Value();
    spawnTime_ = garrison->SpawnTime.Value();
    sprite_ = garrison->GetComponentInChildren<SpriteRenderer>(true);
    if (SpriteRenderer* sprite = sprite_.get())
        sprite->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    // Must be read before the den is lowered, because LateUpdate holds the mask at this spot.
    if (SceneObject* mask = Mask.get()) maskPosition_ = mask->transform().position();
    Transform& den = garrison->transform();
    den.SetPosition(den.position() - Vector3(0, buriedDepth, 0));
    SetBuried(true);
    garrison->Triggered.Add(this, &SpawnGarrisonSpawner::OnTriggered);
    if (SceneObject* particleTemplate = SpawnParticleTemplate.get()) {
        // The particles hang on the den's parent, so they do not sink or rise with the den.
        if (SceneObject* made = Instantiate(*particleTemplate, den.parent())) {
            made->SetName("SpawnParticle");
            made->transform().SetLocalPosition(Vector3(0, -0.5f, 0));
            particles_ = made;
        }
    }
}

// Switches everything that would let a buried den be seen, touched or steered around. The display
// and triggers are this component's own references, so they are switched even when the garrison is
// gone.
void SpawnGarrisonSpawner::SetBuried(bool buried) {
    buried_ = buried;
    if (SceneObject* ui = UI.get()) ui->SetActive(!buried);
    for (const auto& trigger : Triggers)
        if (SceneObject* t = trigger.get()) t->SetActive(!buried);
    GarrisonSpawner* garrison = garrison_.get();
    if (!garrison) return;
    SceneObject& den = garrison->sceneObject();
    if (auto* updater = den.GetComponentInChildren<GraphUpdateSceneEntity>(true))
        updater->SetEnabled(!buried);
    if (auto* avoidance = den.GetComponentInChildren<AvoidanceAgent>(true)) avoidance->SetEnabled(!buried);
    if (auto* light = den.GetComponentInChildren<LightCollider2D>(true)) light->SetEnabled(!buried);
}

void SpawnGarrisonSpawner::LateUpdate() {
    // A mask attached to the den would otherwise move with it and stop covering the ground line.
    if (SceneObject* mask = Mask.get()) mask->transform().SetPosition(maskPosition_);
}

void SpawnGarrisonSpawner::OnTriggered(int32_t) {
    GarrisonSpawner* garrison = garrison_.get();
    if (!garrison) return;
    if (SceneObject* particles = particles_.get()) {
        for (ParticleSystem* system : particles->GetComponentsInChildren<ParticleSystem>(true)) {
            // Duration and delay are set before Play, so that the effect runs with this den's
            // times.
            system->main.duration = spawnTime_;
            system->main.startDelay = startDelay_;
            system->Play();
        }
    }
    garrison->PlayAnimation(&GarrisonData::SpawnAnimation);
    Transform& den = garrison->transform();
    // The target is reckoned from the lowered position: a den placed at y 5 lies at 3 and rises
    // back to 5.
    Tweens::MoveY(den, den.position().y + buriedDepth, spawnTime_).SetDelay(startDelay_);
    Tweens::ShakeRotation(den, spawnTime_ + kShakeOverrun, Vector3(0, 0, kShakeDegrees), kShakeVibrato,
                          kShakeRandomness, true)
        .SetDelay(startDelay_)
        .SetEase(Ease::OutQuad);
    risingSound_ =
        SoundUtility::PlaySound3DFollowTransform(Sfx::GarrisonCommonSpawn, den, 1.0f, {}, startDelay_);
    // The callback holds a handle, not a bare pointer, so it does nothing if this component is
    // gone by then.
    Handle<SpawnGarrisonSpawner> self(this);
    ComponentX::DoIn(
        this,
        [self](const CallArgs&) {
            if (SpawnGarrisonSpawner* s = self.get()) s->Reveal();
        },
        startDelay_ + spawnTime_ - revealLead);
}

void SpawnGarrisonSpawner::Reveal() {
    if (GarrisonSpawner* garrison = garrison_.get()) garrison->PlayAnimation(&GarrisonData::IdleAnimation);
    if (SceneObject* mask = Mask.get()) mask->SetActive(false);
    SetBuried(false);
    // The sprite stops reacting to masks altogether, so other masks in the scene cannot cut into
    // the den.
    if (SpriteRenderer* sprite = sprite_.get()) sprite->maskInteraction = SpriteMaskInteraction::None;
    Destroy(this);
}

void SpawnGarrisonSpawner::OnDestroy() {
    EntityManager::Unregister(this);
    if (SceneObject* mask = Mask.get()) Destroy(mask);
    if (GarrisonSpawner* garrison = garrison_.get())
        garrison->Triggered.Remove(this, &SpawnGarrisonSpawner::OnTriggered);
    // A rise sound still playing fades out over soundFade instead of breaking off; a den that was
    // never triggered has none.
    if (SoundInstance* sound = risingSound_.actingVariation.get(); sound && sound->IsPlaying())
        sound->FadeOut(soundFade);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(SpawnGarrisonSpawner, "SpawnGarrisonSpawner") {
    type.Base<Behaviour>()
        .Field("Mask", &SpawnGarrisonSpawner::Mask)
        .Field("UI", &SpawnGarrisonSpawner::UI)
        .Field("Triggers", &SpawnGarrisonSpawner::Triggers)
        .Field("SpawnParticleTemplate", &SpawnGarrisonSpawner::SpawnParticleTemplate);
}
