#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "world/TileEnums.h"

namespace engine {
class Animator;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SortingGroup;
class SpriteRenderer;
}  // namespace engine

namespace Gravik {

class Health;

// The death of an entity. When its health dies, the parts that stop with it are switched off
// (dependents first, each delayed part after its own delay), then its colliders and body; after
// `Delay` the death is played: a fall into a pit or water, or die particles and a death sound, and
// the hero's death restarts the level. The end of the die animation leaves a corpse and, when
// asked, destroys the entity once its delayed parts are done. A revival undoes all of it.
class Die : public engine::Behaviour {
public:
    static constexpr float RestartFromCheckpointDelay = 2.0f;

    std::vector<engine::Handle<engine::Collider2D>> Colliders;
    // Switched off at death in list order: a part before the parts it requires.
    std::vector<engine::Handle<engine::Behaviour>> Scripts;
    // The first gives the corpse its sprite.
    std::vector<engine::Handle<engine::SpriteRenderer>> Sprites;
    engine::Handle<engine::SortingGroup> SortingGroup;
    engine::Handle<engine::Rigidbody2D> RigidBody;
    // Seconds between the death and its playing.
    float Delay = 0.0f;
    engine::Handle<engine::SceneObject> SplashEffectTemplate;
    engine::Handle<engine::SceneObject> DieParticleTemplate;
    // The die particles stay on the floor instead of vanishing.
    bool FreezeParticles = false;
    // Destroy the entity when the die or recall animation ends.
    bool DestroyOnDie = false;
    bool DoNotSpawnCorpse = false;
    bool DoNotDimCorpse = false;
    // Hide the sprites when the die or recall animation ends.
    bool DisableSprites = false;
    engine::Handle<engine::SceneObject> HealthUI;
    bool Debug = false;
    std::string characterDieSound = "EnemyCommonDie";

    // Each carries the entity id.
    engine::Event<int32_t> DieAnimationComplete;
    engine::Event<int32_t> RecallAnimationComplete;
    engine::Event<int32_t> DieOrRecallAnimationComplete;

    // A death is waiting to be played, or the entity falls into a pit.
    bool canKill() const { return canKill_; }
    bool isFalling() const { return isFalling_; }

    // Fills the lists from the entity root's children (inactive ones included).
    void GetDestroyableComponents();
    // Switches every listed script off (delayed ones after their delay) or on (all at once,
    // cancelling the switch-offs still pending).
    void SetScriptsEnabled(bool enable);
    // A victim pushed towards a pit: no die particles, no freezing, a fall after `delay`.
    void PrepareToFallInPit(float delay);
    // Called by the animation events at the end of the die and the recall animation.
    void OnDieAnimationComplete();
    // The die clip's event: it completes the death while its die animation plays, and only then.
    void OnDieAnimationEvent();
    // Longest a die animation may take before its death ends without its event.
    static constexpr float DieAnimationLimit = 3.0f;
    void OnRecallAnimationComplete();
    // Plays the fall for the pit's type at once (knockback and harpoons push victims in).
    void HandleFallInPit(PitType pitType, Biome biome);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnDied(int32_t entityId);
    void OnRevived(int32_t entityId);
    void TryKill();
    void FallInWater(Biome biome);
    void FallInPit();
    void PlayDieParticles();
    void OnCharacterDie();
    void OnHeroDie();
    engine::Routine RestartFromCheckpoint();
    void TryDestroyOnDie();
    void PlayDieAnimation();
    engine::Routine EndDieAnimationAfterItsLimit();
    // The animator of the entity when it has a "Die" state, else none.
    engine::Animator* DieAnimator();
    void ShowCorpseFrame();
    engine::Routine EndFall(float duration);
    bool TrySpawnCorpse();
    // The renderer a corpse copies: the first listed sprite, or the first in the entity.
    engine::SpriteRenderer* CorpseSource();
    void HideSprites();
    void SetSortingLayer(const char* layer);
    void CancelPendingSwitchOffs();
    engine::SceneObject& Root();
    int32_t EntityId() const;

    engine::Handle<Health> health;
    // The die animation plays; its end has not come yet.
    bool awaitingDieAnimation_ = false;
    engine::Handle<engine::SceneObject> dieParticleTemplateOriginalValue;
    bool freezeParticlesOriginalValue = false;
    engine::Handle<engine::SceneObject> dieParticles;
    engine::Handle<engine::SceneObject> splashEffect;
    std::vector<engine::Handle<engine::ParticleSystem>> particles;
    bool canKill_ = false;
    bool isFalling_ = false;
    bool wasRvoLockedByDefault = false;
    // The switch-offs of delayed parts still waiting; a revival cancels them.
    std::vector<engine::RoutineHandle> pendingSwitchOffs;
    engine::RoutineHandle restart;
};

}  // namespace Gravik
