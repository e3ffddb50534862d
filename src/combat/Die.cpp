/*
 * Carries an entity from the death of its health to a corpse, its removal or its revival. OnDied
 * stops the parts and arms canKill_; Update then counts Delay down in TryKill, which starts either
 * a fall or the die particles, sound and animation. Both ways end in OnDieAnimationComplete, which
 * leaves the corpse, raises the events and may destroy the root. OnDied and OnRevived exchange
 * their subscriptions, so one death is followed by one revival before the next death is handled.
 * Awake must store the particle settings before a fall changes them, because OnRevived restores
 * them.
 */
#include "combat/Die.h"

#include <algorithm>

#include "audio/SoundUtility.h"
#include "combat/CharacterData.h"
#include "combat/Corpse.h"
#include "combat/DestroyableScripts.h"
#include "combat/EntityAnimator.h"
#include "combat/Health.h"
#include "combat/IDestroyOnDieWithDelay.h"
#include "combat/Tag.h"
#include "core/calls/Invoker.h"
#include "core/objects/ContainerManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/path/Avoidance.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "scripting/IMachineAction.h"
#include "services/peripherals/Corsair.h"
#include "services/screens/LevelUtility.h"
#include "services/screens/RoutineManager.h"
#include "services/screens/ScreenManager.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"
#include "services/settings/SettingsManager.h"
#include "shared/EntityManager.h"
#include "world/PositionUtility.h"

using namespace engine;
using namespace Gravik;

// The method name "OnDieAnimationComplete" is bound to OnDieAnimationEvent, not to the method of
// that name. A clip's event thus passes the awaitingDieAnimation_ check before it can end a death.
GRAVIK_REFLECT(Die, "Die") {
    type.Base<Behaviour>()
        .Field("Colliders", &Die::Colliders)
        .Field("Scripts", &Die::Scripts)
        .Field("Sprites", &Die::Sprites)
        .Field("SortingGroup", &Die::SortingGroup)
        .Field("RigidBody", &Die::RigidBody)
        .Field("Delay", &Die::Delay)
        .Field("SplashEffectTemplate", &Die::SplashEffectTemplate)
        .Field("DieParticleTemplate", &Die::DieParticleTemplate)
        .Field("FreezeParticles", &Die::FreezeParticles)
        .Field("DestroyOnDie", &Die::DestroyOnDie)
        .Field("DoNotSpawnCorpse", &Die::DoNotSpawnCorpse)
        .Field("DoNotDimCorpse", &Die::DoNotDimCorpse)
        .Field("DisableSprites", &Die::DisableSprites)
        .Field("HealthUI", &Die::HealthUI)
        .Field("Debug", &Die::Debug)
        .Field("characterDieSound", &Die::characterDieSound)
        .Method("OnDieAnimationComplete", &Die::OnDieAnimationEvent);
}

namespace Gravik {

namespace {

constexpr const char* kEntitiesLayer = "Entities";
constexpr const char* kOnGroundLayer = "OnGround";
// The water and pit durations time both the tweens and EndFall, so the death ends as the entity
// has shrunk away. The slide is shorter than the pit fall and finishes inside it.
constexpr float kWaterFallDuration = 0.5f;
constexpr float kPitFallDuration = 1.0f;
constexpr float kPitSlideDuration = 0.8f;
// The death of the first level's prologue plays its outro instead of a restart.
constexpr const char* kOutroObjectName = "OutroAerieCutscene";

// Turns raw pointers into handles, which are looked up again at each use because the objects may
// be gone by then.
template <typename T>
std::vector<Handle<T>> Handles(const std::vector<T*>& list) {
    return {list.begin(), list.end()};
}

// A script without the delay interface counts as zero, which SetScriptsEnabled takes as "switch
// off now".
float DelayOf(const Behaviour& script) {
    const auto* delayed = dynamic_cast<const IDestroyOnDieWithDelay*>(&script);
    return delayed ? delayed->DieDelay() : 0.0f;
}

}  // namespace

// Falls back to its own scene object when no entity root is found, so callers can use the result
// without a check.
SceneObject& Die::Root() {
    SceneObject* root = EntityManager::Get(*this);
    return root ? *root : sceneObject();
}

int32_t Die::EntityId() const {
    return EntityManager::GetID(sceneObject());
}

void Die::Awake() {
    EntityManager::Register<Die>(this);
    health = GetComponent<Health>();
    // PrepareToFallInPit clears both settings; these copies let a revival bring them back.
    dieParticleTemplateOriginalValue = DieParticleTemplate;
    freezeParticlesOriginalValue = FreezeParticles;
}

void Die::Start() {
    // The health may sit on another object of the entity, so a failed lookup on this one is
    // followed by one through the entity.
    if (!health) health = EntityManager::Get<Health>(*this);
    if (Health* h = health.get()) h->Died.Add(this, &Die::OnDied);
    SceneObject& root = Root();
    // The hero and bosses gather their parts themselves; so does a template that lists none.
    if (Tag::IsTagged(root, Tag::Player) || Tag::IsTagged(root, Tag::Boss) ||
        (Scripts.empty() && Colliders.empty() && Sprites.empty()))
        GetDestroyableComponents();
    // The lock state before any death, put back by OnRevived. Without an agent it stays false and
    // is not used.
    if (const auto* agent = root.GetComponentInChildren<AvoidanceAgent>(true))
        wasRvoLockedByDefault = agent->locked;
}

// Which of the two handlers is attached depends on whether the entity is dead or alive at this
// moment, so both are removed.
void Die::OnDestroy() {
    EntityManager::Unregister<Die>(this);
    CancelPendingSwitchOffs();
    if (Health* h = health.get()) {
        h->Died.Remove(this, &Die::OnDied);
        h->Revived.Remove(this, &Die::OnRevived);
    }
}

// Overwrites whatever the lists held. The scripts come from DestroyableScripts so that their order
// respects requirements; the other lists need no order, except that the first sprite is the one a
// corpse copies.
void Die::GetDestroyableComponents() {
    SceneObject& root = Root();
    Colliders = Handles(root.GetComponentsInChildren<Collider2D>(true));
    RigidBody = root.GetComponentInChildren<Rigidbody2D>(true);
    Scripts = Handles(DestroyableScripts::Get(root));
    Sprites = Handles(root.GetComponentsInChildren<SpriteRenderer>(true));
    SortingGroup = root.GetComponentInChildren<engine::SortingGroup>(true);
}

// Only stops the entity; the death itself is played from a later TryKill, once Delay has run out.
void Die::OnDied(int32_t) {
    if (SceneObject* ui = HealthUI.get()) ui->SetActive(false);
    canKill_ = true;
    if (Health* h = health.get()) {
        // Listening for the revival instead of the death keeps a repeated death signal from
        // starting this again.
        h->Died.Remove(this, &Die::OnDied);
        h->Revived.Add(this, &Die::OnRevived);
    }
    SetScriptsEnabled(false);
    for (const auto& collider : Colliders)
        if (Collider2D* c = collider.get()) c->SetEnabled(false);
    if (Rigidbody2D* body = RigidBody.get()) body->SetSimulated(false);
}

void Die::SetScriptsEnabled(bool enable) {
    if (enable) {
        // Must come first: a switch-off still waiting from the death would otherwise disable a
        // part after its revival.
        CancelPendingSwitchOffs();
        for (const auto& script : Scripts)
            if (Behaviour* s = script.get()) s->SetEnabled(true);
        return;
    }
    for (const auto& script : Scripts) {
        Behaviour* s = script.get();
        if (!s) continue;
        // With delays of 0 and 1.5, the first part stops in this call and the second 1.5 seconds
        // later, while the loop goes on without waiting.
        const float delay = DelayOf(*s);
        if (delay <= 0.0f) {
            s->SetEnabled(false);
            continue;
        }
        // The part itself, not its place in the list: the list may change, and a revival before
        // the delay cancels the switch-off.
        Handle<Behaviour> part(s);
        pendingSwitchOffs.push_back(RoutineManager::DoIn(
            [part](const CallArgs&) {
                if (Behaviour* p = part.get()) p->SetEnabled(false);
            },
            delay));
    }
}

// Switch-offs that have already run keep their entries until this call, so Stop also receives
// handles of finished ones.
void Die::CancelPendingSwitchOffs() {
    for (const RoutineHandle& pending : pendingSwitchOffs) RoutineManager::Stop(pending);
    pendingSwitchOffs.clear();
}

// Sets the fall up without starting it: canKill_ is untouched, so the countdown runs only once the
// health has died. The falling flag later suppresses the corpse and the corpse frame.
void Die::PrepareToFallInPit(float delay) {
    DieParticleTemplate = {};
    Delay = delay;
    isFalling_ = true;
    FreezeParticles = false;
}

void Die::Update() {
    TryKill();
}

// The check comes before the subtraction, so the death plays one update after Delay reaches zero
// or less. With Delay 0.5 and frames of 0.2 seconds it goes 0.3, 0.1, -0.1, and the fourth update
// plays it.
void Die::TryKill() {
    if (!canKill_) return;
    if (Delay > 0.0f) {
        Delay -= Time::deltaTime();
        return;
    }
    // Cleared before anything is played, so that the following updates do not play the same death
    // again.
    canKill_ = false;
    SceneObject& root = Root();
    const bool hero = Tag::IsTagged(root, Tag::Player);
    PitType pitType = PitType::None;
    Biome biome = Biome::None;
    // IsOverPit also fills in the pit type and biome. The hero skips this test and dies the usual
    // way even over a pit; for others a pit replaces the die particles, ground layer and animation
    // below.
    if (!hero && PositionUtility::IsOverPit(transform().position(), pitType, biome)) {
        HandleFallInPit(pitType, biome);
        return;
    }
    PlayDieParticles();
    // Puts the remains on the ground layer; OnRevived returns the group to the entities layer.
    // Sprites that are going to be hidden need no move.
    if (!DisableSprites) SetSortingLayer(kOnGroundLayer);
    if (hero)
        OnHeroDie();
    else if (Tag::IsTagged(root, Tag::Character))
        OnCharacterDie();
    // Comes last because, without a die state, it completes the death within this call, including
    // the events and a possible destruction of the root.
    PlayDieAnimation();
}

// An entity whose animator has a "Die" state plays it (its controller enters it as the health
// reaches 0), and the clip's event at its end completes the death; without one the death completes
// at once.
void Die::PlayDieAnimation() {
    // The clip's event and the time limit race, and the first to arrive clears the flag. If the
    // event comes after 1.2 seconds, the limit at 3 seconds finds the flag false and does nothing.
    if (DieAnimator()) {
        awaitingDieAnimation_ = true;
        StartRoutine(EndDieAnimationAfterItsLimit());
        return;
    }
    OnDieAnimationComplete();
}

// A die animation that never reaches its event (its animator switched off, its state left) still
// ends the death.
Routine Die::EndDieAnimationAfterItsLimit() {
    co_await Seconds{DieAnimationLimit};
    if (awaitingDieAnimation_) OnDieAnimationComplete();
}

// The clip's event ends only the death it plays: not one its limit ended already, nor a revived
// entity's.
void Die::OnDieAnimationEvent() {
    if (awaitingDieAnimation_) OnDieAnimationComplete();
}

Animator* Die::DieAnimator() {
    static const int32_t dieState = Animator::StringToHash("Die");
    const EntityAnimator* entityAnimator = EntityManager::Get<EntityAnimator>(Root());
    Animator* animator = entityAnimator ? entityAnimator->Animator.get() : nullptr;
    // A disabled animator counts as none, so the death completes at once instead of waiting for an
    // event until the limit.
    return animator && animator->enabled() && animator->HasState(0, dieState) ? animator : nullptr;
}

// The animation's last frame, which a corpse copies, is the first corpse sprite of the monster's
// data.
void Die::ShowCorpseFrame() {
    SceneObject& root = Root();
    // The sprite changes only for a known combat character whose data has a first corpse sprite;
    // otherwise the current frame stays and is what a corpse copies.
    if (Tag::IsCharacter(root) && CombatCharacterUtility::Instance().HasType(root.name()))
        if (const CharacterData* data = CombatCharacterUtility::Instance().GetData(
                CombatCharacterUtility::Instance().GetType(root.name()));
            data && !data->CorpseSprites.empty() && data->CorpseSprites[0])
            if (SpriteRenderer* source = CorpseSource()) source->sprite = data->CorpseSprites[0];
}

// The search through the children is only for an empty list. A list whose sprites are all gone
// gives null, and then no corpse is made.
SpriteRenderer* Die::CorpseSource() {
    for (const auto& sprite : Sprites)
        if (SpriteRenderer* s = sprite.get()) return s;
    return Sprites.empty() ? Root().GetComponentInChildren<SpriteRenderer>(true) : nullptr;
}

void Die::HandleFallInPit(PitType pitType, Biome biome) {
    PrepareToFallInPit(1.0f);
    // This can be called from outside while a death is still waiting for its delay; clearing the
    // flag keeps TryKill from playing that death on top of the fall.
    canKill_ = false;
    if (pitType == PitType::Water)
        FallInWater(biome);
    else
        FallInPit();
    OnCharacterDie();
    // Not built yet: the die animation; it ends as the fall does.
    StartRoutine(EndFall(pitType == PitType::Water ? kWaterFallDuration : kPitFallDuration));
}

// Ends the death directly, without the awaiting flag, since no clip plays during a fall.
// isFalling_ is still set then, so no corpse appears.
Routine Die::EndFall(float duration) {
    co_await Seconds{duration};
    OnDieAnimationComplete();
}

void Die::FallInWater(Biome) {
    Transform& root = Root().transform();
    if (SpriteRenderer* sprite = Root().GetComponentInChildren<SpriteRenderer>(true))
        Tweens::FadeSprite(*sprite, 0.0f, kWaterFallDuration);
    Tweens::Scale(root, 0.0f, kWaterFallDuration);
    // The splash is created on the first fall into water and kept; later falls move the same
    // instance and play it again.
    if (!splashEffect) {
        if (SceneObject* splashTemplate = SplashEffectTemplate.get())
            splashEffect = engine::Instantiate(*splashTemplate,
                                               ContainerManager::TryGet(ContainerType::Particles, this));
    }
    if (SceneObject* splash = splashEffect.get()) {
        splash->transform().SetPosition(transform().position());
        // Not built yet: one splash for every biome.
        for (ParticleSystem* system : splash->GetComponentsInChildren<ParticleSystem>()) system->Play();
    }
}

void Die::FallInPit() {
    SceneObject& rootObject = Root();
    Transform& root = rootObject.transform();
    if (SpriteRenderer* sprite = rootObject.GetComponentInChildren<SpriteRenderer>(true))
        Tweens::ColorSprite(*sprite, Color(sprite->color.r, sprite->color.g, sprite->color.b, 0.0f),
                            kPitFallDuration);
    Tweens::Scale(root, 0.0f, kPitFallDuration);
    // A random turn of 45 to 300 degrees, spread over the whole fall.
    Tweens::RotateZ(root, static_cast<float>(Random::Range(45, 300)), kPitFallDuration);
    const Vector3 below = transform().position() + Vector3(0.0f, -0.5f, 0.0f);
    const Health* h = health.get();
    // Slides the victim half a unit down only when that point is over the pit too, so one at the
    // lower edge does not glide onto solid ground. Without a health the test uses a radius of 0.
    if (PositionUtility::IsOverPit(below, h ? h->TriggerRadius() : 0.0f))
        Tweens::Move(root, below, kPitSlideDuration).SetEase(Ease::InSine);
}

void Die::PlayDieParticles() {
    SceneObject* particleTemplate = DieParticleTemplate.get();
    if (!particleTemplate) return;
    // The floor blood setting concerns only particles that stay on the floor; those that vanish
    // play regardless of it.
    if (FreezeParticles && !SettingsManager::ReadOnlyState().ShowFloorBlood()) return;
    SceneObject* instance =
        engine::Instantiate(*particleTemplate, transform().position(), Quaternion::identity(),
                            ContainerManager::TryGet(ContainerType::Particles, this));
    if (!instance) return;
    dieParticles = instance;
    particles = Handles(instance->GetComponentsInChildren<ParticleSystem>());
    // Copied by value because the handler runs later, when a fall or a revival may already have
    // changed the member.
    const bool freeze = FreezeParticles;
    const Handle<SceneObject> held(instance);
    // Each system is handled alone; the instance may be gone by then, destroyed by a sibling's
    // handler or by the scene, so each looks again.
    auto handle = [freeze, held](Handle<ParticleSystem> system) {
        SceneObject* live = held.get();
        if (!live) return;
        // Without freezing, the first system to finish removes the whole instance: with durations
        // of 1 and 2 seconds everything goes after 0.9.
        if (!freeze) {
            Object::Destroy(live);
            return;
        }
        if (ParticleSystem* s = system.get()) {
            // Freezing holds the system 0.1 seconds before its end, while its particles can still
            // be seen.
            s->SetTime(s->main.duration - 0.1f);
            s->Pause();
        }
    };
    const bool startDead = health && health->StartDead();
    for (const Handle<ParticleSystem>& system : particles) {
        // An entity that starts dead skips the playback: its particles are frozen near their end
        // at once, or removed at once.
        if (startDead) {
            handle(system);
            continue;
        }
        if (ParticleSystem* s = system.get()) s->Play();
        // The wait ends 0.1 seconds before the system does; the clamp keeps shorter systems from
        // getting a negative wait.
        RoutineManager::DoIn([handle, system](const CallArgs&) { handle(system); },
                             std::max(0.0f, system->main.duration - 0.1f));
    }
}

void Die::OnCharacterDie() {
    SoundUtility::PlaySound3DAtVector3AndForget(characterDieSound, transform().position());
}

void Die::OnHeroDie() {
    SoundUtility::PlaySound3DFollowTransformAndForget("UIJingleDeath", transform());
    CorsairBridge::Corsair::CgSdkSetState("SDKL_FadeToGrey");
    // In this mode the hero's death stops at the jingle and the lighting: neither outro nor
    // restart follows.
    if (GravikApplicationSettings::Instance().IsGravikClassicTD()) return;
    int chapter = 0, level = 0;
    // Chapter 1, level 0 runs the outro's actions and returns, so no restart is scheduled there
    // even if the outro object is not found.
    if (LevelUtility::GetLevelAsInt(chapter, level) && chapter == 1 && level == 0) {
        // Not built yet: the puzzle machine's invoker; the outro object's actions run instead.
        if (SceneObject* outro = SceneObject::Find(kOutroObjectName))
            for (IMachineAction* action : outro->GetComponents<IMachineAction>()) action->DoAction();
        return;
    }
    // The handle is kept so that a revival within the delay can stop the restart.
    restart = StartRoutine(RestartFromCheckpoint());
}

Routine Die::RestartFromCheckpoint() {
    co_await Seconds{RestartFromCheckpointDelay};
    // Read after the wait, so the choice follows the save as it is at the restart, not as it was
    // at the death.
    const SaveFile& save = SaveFileManager::ReadOnlyState();
    // A save at chapter 1, level 0 loads level 1 of the chapter instead of returning to a
    // checkpoint.
    if (save.CurrentChapter() == 1 && save.CurrentLevel() == 0)
        ScreenManager::Load(1, 1, 0);
    else
        ScreenManager::RestartFromCheckpoint();
}

void Die::OnDieAnimationComplete() {
    // Cleared first, so that neither a late clip event nor the time limit can complete this death
    // a second time.
    awaitingDieAnimation_ = false;
    // Must precede TrySpawnCorpse, which copies the renderer's current sprite and looks up its
    // index in the character data.
    if (!isFalling_) ShowCorpseFrame();
    // A new corpse takes the place of the entity's sprites. Without one they stay visible as the
    // remains, unless DisableSprites is set.
    if (TrySpawnCorpse() || DisableSprites) HideSprites();
    const int32_t id = EntityId();
    DieAnimationComplete.Invoke(id);
    DieOrRecallAnimationComplete.Invoke(id);
    // Last, so that listeners of both events run before the entity is told to go.
    TryDestroyOnDie();
}

// Ends a recall much like a death, but leaves no corpse and does not raise DieAnimationComplete;
// listeners to either ending use the shared event.
void Die::OnRecallAnimationComplete() {
    if (DisableSprites) HideSprites();
    const int32_t id = EntityId();
    RecallAnimationComplete.Invoke(id);
    DieOrRecallAnimationComplete.Invoke(id);
    TryDestroyOnDie();
    SoundUtility::PlaySound3DAtVector3AndForget("TurretCommonUpInSmoke", transform().position());
}

// True only when a corpse was made and set up, which tells the caller to hide the entity's own
// sprites. Falling, DoNotSpawnCorpse, a missing sprite source or an unusable template give false.
bool Die::TrySpawnCorpse() {
    if (isFalling_) return false;
    SceneObject& root = Root();
    SpriteRenderer* source = CorpseSource();
    const bool structure = Tag::IsTagged(root, Tag::Tower) || Tag::IsTagged(root, Tag::Spawner);
    // Overrides the setting for towers and spawners, so their remains can always be dimmed.
    if (structure) DoNotDimCorpse = false;
    // The entity serves as its own remains here: its sprite stays and takes the corpse material,
    // unless dimming is turned off.
    if (DoNotSpawnCorpse) {
        if (source && !DoNotDimCorpse)
            source->sharedMaterial =
                structure ? Corpse::CorpseMaterialStructure() : Corpse::CorpseMaterialCharacter();
        return false;
    }
    SceneObject* corpseTemplate = Corpse::CorpseTemplate();
    if (!source || !corpseTemplate) return false;
    SceneObject* made =
        engine::Instantiate(*corpseTemplate, ContainerManager::TryGet(ContainerType::Corpses, this));
    Corpse* corpse = made ? made->GetComponent<Corpse>() : nullptr;
    if (!corpse) {
        // An instance without a Corpse component is of no use and is removed, so it does not
        // linger in the container.
        if (made) Object::Destroy(made);
        return false;
    }
    const bool monster = Tag::IsCharacter(root);
    if (monster) corpse->SetupCorpseForSaving_CharactersOnly();
    made->SetName(root.name() + " - Corpse");
    if (SpriteRenderer* renderer = corpse->SpriteRenderer()) {
        renderer->sprite = source->sprite;
        renderer->flipX = source->flipX;
    }
    corpse->DoNotDimCorpse = DoNotDimCorpse;
    made->transform().SetPosition(transform().position());
    made->transform().SetRotation(transform().rotation());
    // Position and rotation come from this component's transform, but the scale from the copied
    // sprite's own, which may sit on a child.
    made->transform().SetLocalScale(source->transform().localScale());
    if (monster) {
        const CharacterData* data = nullptr;
        // CharacterTypeInt holds a value from one of two enums, and IsCombatCharacter tells which,
        // so the two must be set together.
        if (CombatCharacterUtility::Instance().HasType(root.name())) {
            const CombatCharacterType type = CombatCharacterUtility::Instance().GetType(root.name());
            corpse->IsCombatCharacter = true;
            corpse->CharacterTypeInt = static_cast<int32_t>(type);
            data = CombatCharacterUtility::Instance().GetData(type);
        } else {
            const CharacterType type = CharacterUtility::Instance().GetType(root.name());
            corpse->IsCombatCharacter = false;
            corpse->CharacterTypeInt = static_cast<int32_t>(type);
            data = CharacterUtility::Instance().GetData(type);
        }
        // Stays -1 when the copied sprite is not among the character's corpse sprites. If it
        // equals the second entry, the index is 1; with duplicates the first match counts.
        corpse->CharacterCorpseSpriteIndex = -1;
        if (data)
            for (size_t i = 0; i < data->CorpseSprites.size(); ++i)
                if (data->CorpseSprites[i].get() == source->sprite.get()) {
                    corpse->CharacterCorpseSpriteIndex = static_cast<int32_t>(i);
                    break;
                }
    }
    // Runs last, once the sprite, placement, dimming and character type are set.
    corpse->Init();
    return true;
}

// Disables the renderers rather than destroying them, so that OnRevived can show them again.
void Die::HideSprites() {
    for (const auto& sprite : Sprites)
        if (SpriteRenderer* s = sprite.get()) s->SetEnabled(false);
}

void Die::SetSortingLayer(const char* layer) {
    if (engine::SortingGroup* group = SortingGroup.get()) group->sortingLayerName = layer;
}

// Destruction waits for the longest part delay, counted from the end of the animation: delays of
// 0, 1.5 and 3 give 3 seconds. The switch-offs began earlier, at the death, so they are due before
// it. An empty list gives 0.
void Die::TryDestroyOnDie() {
    if (!DestroyOnDie) return;
    float longest = 0.0f;
    for (const auto& script : Scripts)
        if (const Behaviour* s = script.get()) longest = std::max(longest, DelayOf(*s));
    Object::Destroy(&Root(), longest);
}

void Die::OnRevived(int32_t) {
    if (SceneObject* ui = HealthUI.get()) ui->SetActive(true);
    // Both flags are cleared so that a death still counting down, or a die animation still
    // playing, does not complete on the living entity.
    canKill_ = false;
    awaitingDieAnimation_ = false;
    // Otherwise the level would restart although the hero is alive again.
    if (restart) StopRoutine(restart);
    restart = {};
    if (Health* h = health.get()) {
        // The reverse exchange of OnDied: the entity listens for its next death again.
        h->Revived.Remove(this, &Die::OnRevived);
        h->Died.Add(this, &Die::OnDied);
    }
    SetScriptsEnabled(true);
    for (const auto& collider : Colliders)
        if (Collider2D* c = collider.get()) c->SetEnabled(true);
    if (Rigidbody2D* body = RigidBody.get()) body->SetSimulated(true);
    SetSortingLayer(kEntitiesLayer);
    for (const auto& sprite : Sprites)
        if (SpriteRenderer* s = sprite.get()) {
            s->SetEnabled(true);
            s->color = Color::white();
        }
    isFalling_ = false;
    Delay = 0.0f;
    DieParticleTemplate = dieParticleTemplateOriginalValue;
    FreezeParticles = freezeParticlesOriginalValue;

    // A fall cut short: its tweens stop where they are and everything they moved is put back.
    SceneObject& root = Root();
    // The tweens must stop before the values are reset, or they would overwrite them in the next
    // frames.
    Tweens::Kill(root.transform());
    if (SpriteRenderer* sprite = root.GetComponentInChildren<SpriteRenderer>(true)) {
        Tweens::Kill(*sprite);
        // The faded sprite is found by a search in the root and need not be in Sprites, so the
        // loop above may have missed it.
        sprite->color.a = 1.0f;
    }
    // Scale and rotation return to fixed values, one and identity, not to those the root had
    // before its death.
    root.transform().SetLocalScale(Vector3::one());
    root.transform().SetRotation(Quaternion::identity());
    // Puts back the lock state recorded in Start, whatever it became in the meantime.
    if (auto* agent = root.GetComponentInChildren<AvoidanceAgent>(true))
        agent->locked = wasRvoLockedByDefault;
}

}  // namespace Gravik
