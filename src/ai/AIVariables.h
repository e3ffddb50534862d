#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "combat/CharacterType.h"
#include "combat/Team.h"
#include "core/objects/IDestroyOnDie.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class BehaviorTree;
class SceneObject;
}  // namespace engine

namespace Gravik {

class Damage;

using AIObjectList = std::vector<engine::Handle<engine::SceneObject>>;
// One AI variable's value; the tree variable of the same name holds the same type.
using AIValue = std::variant<float, bool, Gravik::Team, engine::Vector2Int,
                             engine::Handle<engine::SceneObject>, AIObjectList>;

// The AI variables of a character, one typed table per kind of value, as templates give them. A
// name lives in one table only: setting it under another type moves it.
struct AIVariableTable {
    std::map<std::string, float> Floats;
    std::map<std::string, bool> Bools;
    std::map<std::string, Gravik::Team> Teams;
    std::map<std::string, engine::Vector2Int> IntVectors;
    std::map<std::string, engine::Handle<engine::SceneObject>> Objects;
    std::map<std::string, AIObjectList> ObjectLists;

    // The value under the name, or none.
    std::optional<AIValue> Get(std::string_view name) const;
    void Set(const std::string& name, const AIValue& value);
    // Every entry, table by table and by name within each.
    template <typename F>
    void ForEach(F&& visit) const {
        for (const auto& [n, v] : Floats) visit(n, AIValue(v));
        for (const auto& [n, v] : Bools) visit(n, AIValue(v));
        for (const auto& [n, v] : Teams) visit(n, AIValue(v));
        for (const auto& [n, v] : IntVectors) visit(n, AIValue(v));
        for (const auto& [n, v] : Objects) visit(n, AIValue(v));
        for (const auto& [n, v] : ObjectLists) visit(n, AIValue(v));
    }
};

// The one bridge between game code and a character's behaviour tree: every value set here is
// copied into the tree variable of the same name (a name the tree does not declare is only kept
// here). It also shortens the attack range after each miss of the character's damage trigger and
// restores it on a hit, or resetRangeDelay seconds after the last attack task ended.
class AIVariables : public engine::Behaviour, public IDestroyOnDie {
public:
    static constexpr float resetRangeDelay = 3.0f;

    // Current values; a template gives their first content. The defaults are a copy taken at Awake.
    AIVariableTable vars;
    float resetRangeTimer = 0.0f;

    engine::BehaviorTree* getBehaviorTree() const;
    bool hasBehaviorTree() const { return getBehaviorTree() != nullptr; }
    bool hasDamage() const { return damage.get() != nullptr; }
    float missedRangeStep() const { return type == CombatCharacterType::TrollAssassin ? 0.06f : 0.3f; }
    float healthRadiusValue() const { return healthRadius; }
    CombatCharacterType characterType() const { return type; }

    // ---- Values. Setting does nothing on an object without a tree; "Speed" also sets "HalfSpeed".
    void SetSharedVariableValue(const std::string& name, const AIValue& value);
    void SetSharedVariableValueToDefaultValue(const std::string& name);
    // "Start" + name reads the default of name. None (with one log line per name naming the object)
    // when the table lacks it.
    std::optional<AIValue> GetVariableValue(std::string_view name) const;
    std::optional<AIValue> GetDefaultVariableValue(std::string_view name) const;
    // Typed reads: a missing entry or one of another type gives the fallback (and the log line).
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool GetBool(std::string_view name, bool fallback = false) const;
    engine::SceneObject* GetObject(std::string_view name) const;
    float GetDefaultFloat(std::string_view name, float fallback = 0.0f) const;

    // Installs a new "Hero" variable in the tree holding the target (none: the object named
    // "Hero"); the table is left as it is. Nothing without a tree.
    void SetSeekTarget(engine::SceneObject* target);

    // One-time set-up, safe to call again: seek the hero, push every value into the tree, hear the
    // damage trigger's hits and misses, and learn the character's kind.
    void Init();
    void OnAttackHit(bool hit);
    void StopResetRangeTimer() { resetRangeTimer = 0.0f; }
    void RestartResetRangeTimer() { resetRangeTimer = resetRangeDelay; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PushToTree(const std::string& name, const AIValue& value) const;
    void UpdateBehaviorTreeVariables() const;
    std::optional<AIValue> Lookup(const AIVariableTable& table, std::string_view name) const;

    AIVariableTable varsDefaultValue;
    mutable engine::Handle<engine::BehaviorTree> behaviorTree;
    mutable bool treeLooked = false;
    bool init = false;
    engine::Handle<Damage> damage;
    float healthRadius = 0.0f;
    CombatCharacterType type = CombatCharacterType::Any_DefaultLootTableUseOnly;
    // Names already reported missing, so that a per-frame read logs once.
    mutable std::set<std::string, std::less<>> reported;
};

}  // namespace Gravik
