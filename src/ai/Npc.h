#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ai/NpcBehavior.h"
#include "combat/LootTable.h"
#include "combat/Team.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "towers/IScrapCounter.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Gravik {

class AIVariables;
class Alertable;
class Health;

// A non-player character: a small machine of named states (the NpcBehavior components beside it)
// steering its one child, the character with the tree and AI variables. It is alerted once, when
// hurt or told to, from an alertable state, and passes the alarm on to the monsters near it.
class Npc : public engine::Behaviour, public IScrapCounter {
public:
    static constexpr float alertRadius = 5.0f;
    static constexpr float interactRadius = 1.0f;
    static constexpr int32_t dropLootFindValidPositionMaxTries = 50;
    static constexpr const char* defaultInitialBehaviorName = "__DefaultInitialBehavior";
    static constexpr const char* defaultActorBehaviorName = "__DefaultActorBehavior";
    static constexpr const char* defaultFollowBehaviorName = "__DefaultFollowBehavior";

    // Scene fields.
    bool MultipleBehaviors = false;
    std::string InitialBehavior;
    std::string OverrideStartBehavior;
    std::string DefaultActorBehavior;
    bool HasCustomLootTable = false;
    LootTableRef CustomLootTable;
    bool OverrideTeam = false;
    Gravik::Team Team = Gravik::Team::Monster;
    // Saved: the acting state's walk, and whether the alarm was raised.
    std::string SaveCurrentActorTargetPath;
    float SaveCurrentActorSpeed = -1.0f;
    bool IsAlerted = false;

    engine::Event<int32_t> Alerted;

    NpcBehavior* CurrentBehavior() const { return current.get(); }
    const std::string& CurrentBehaviorName() const {
        return hasStarted ? currentBehaviorName : InitialBehavior;
    }
    NpcBehavior* GetBehavior(std::string_view name) const;
    template <typename T>
    T* GetBehavior(std::string_view name) const {
        return dynamic_cast<T*>(GetBehavior(name));
    }
    AIVariables* aiVariables() const;
    engine::SceneObject* ActorObject() const;

    // ---- Changes of state. Each stops the current state first; an empty name leaves none, an
    // unknown one logs and leaves none. Nothing while the Npc is disabled.
    void StartBehavior(const std::string& name);
    void StartBehavior(const NpcBehaviorDestination& destination);
    void StartInitialBehavior() { StartBehavior(InitialBehavior); }
    // No state: the tree goes for the hero.
    void StartSeekHeroBehavior();
    // No state: the tree goes for the alertable until it is alerted, then for the hero.
    void StartSeekAlertableBehavior(Alertable* alertable);
    void StartActing(engine::Transform* target, float moveSpeedFactor);
    void StartFollowing(FollowTargetType type, Npc* target);
    // Once, from an alertable state: raises Alerted, hands over and alerts the monsters in sight
    // within alertRadius.
    void Alert();

    // The "PushButton" child the hero presses to talk, made hidden on first use: a trigger of
    // interactRadius on the hero-trigger layer that follows the character, with its prompt.
    engine::SceneObject& GetInteractButton();
    // The custom table, else the default one of the character's kind, else its own drop's.
    LootTableRef GetLootTable() const;
    float CountScrap() override;

    // A scene object by its hierarchy path ("/Level/Guards/Post"), in the loaded scenes only.
    static engine::SceneObject* FindByHierarchyPath(std::string_view path);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDamageTaken(int32_t entityId, int32_t damage);
    void Add(const std::string& name, NpcBehavior& behavior);
    void OnAlertableAlerted(int32_t entityId);
    void ForgetAlertable();
    void SetUpCharacter();

    std::map<std::string, engine::Handle<NpcBehavior>> behaviors;
    engine::Handle<NpcBehavior> current;
    std::string currentBehaviorName;
    mutable engine::Handle<AIVariables> vars;
    engine::Handle<Health> health;
    engine::Handle<engine::SceneObject> pushButtonGO;
    engine::Handle<Alertable> currentAlertable;
    bool hasStarted = false;
};

}  // namespace Gravik
