/*
 * Keeps a character's AI values in typed tables and mirrors them into its behaviour tree. Awake
 * copies the starting table as the defaults, Start pushes the table into the tree and hooks the
 * damage trigger, and from then on a single set writes the table first and the tree second. Misses
 * shrink "Range" through that same path, while a hit, a miss below the floor or the timer brings
 * the default back. Disabling restores the whole table.
 */
#include "ai/AIVariables.h"

#include <any>

#include "ai/CheckDistance.h"
#include "combat/CharacterData.h"
#include "combat/Damage.h"
#include "core/scene/ComponentX.h"
#include "engine/base/Log.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "shared/EntityManager.h"

namespace Gravik {

namespace {

// Tells whether the name was there, so that a chain of calls joined by || stops at the table that
// held it.
template <typename T>
bool Take(std::map<std::string, T>& table, const std::string& name) {
    return table.erase(name) > 0;
}

// Unwraps the variant first: the result holds the plain float, bool or other alternative, not an
// AIValue.
std::any ToAny(const AIValue& value) {
    return std::visit([](const auto& v) { return std::any(v); }, value);
}

}  // namespace

// The first table holding the name wins, which matters only if the tables were filled directly
// with one name under two types.
std::optional<AIValue> AIVariableTable::Get(std::string_view name) const {
    const std::string key(name);
    if (auto i = Floats.find(key); i != Floats.end()) return i->second;
    if (auto i = Bools.find(key); i != Bools.end()) return i->second;
    if (auto i = Teams.find(key); i != Teams.end()) return i->second;
    if (auto i = IntVectors.find(key); i != IntVectors.end()) return i->second;
    if (auto i = Objects.find(key); i != Objects.end()) return i->second;
    if (auto i = ObjectLists.find(key); i != ObjectLists.end()) return i->second;
    return std::nullopt;
}

void AIVariableTable::Set(const std::string& name, const AIValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            const auto put = [&](auto& table) {
                // A name that keeps its type is written in place: the range adaption sets "Range"
                // on every miss, and a new entry would cost an allocation each time.
                if (auto at = table.find(name); at != table.end()) {
                    at->second = v;
                    return;
                }
                // The old entry goes before the new one is added. With "Mode" held as a float and
                // now set as a bool, Bools has no match, Floats drops it and Bools gains it.
                Take(Floats, name) || Take(Bools, name) || Take(Teams, name) || Take(IntVectors, name) ||
                    Take(Objects, name) || Take(ObjectLists, name);
                table.emplace(name, v);
            };
            // Exactly one of these branches is compiled for each alternative, since put would not
            // compile for a table of another type.
            if constexpr (std::is_same_v<T, float>) put(Floats);
            if constexpr (std::is_same_v<T, bool>) put(Bools);
            if constexpr (std::is_same_v<T, Gravik::Team>) put(Teams);
            if constexpr (std::is_same_v<T, engine::Vector2Int>) put(IntVectors);
            if constexpr (std::is_same_v<T, engine::Handle<engine::SceneObject>>) put(Objects);
            if constexpr (std::is_same_v<T, AIObjectList>) put(ObjectLists);
        },
        value);
}

engine::BehaviorTree* AIVariables::getBehaviorTree() const {
    // A failed search is remembered too, so a tree added after the first call is not found.
    if (!treeLooked) {
        behaviorTree = GetComponent<engine::BehaviorTree>();
        treeLooked = true;
    }
    return behaviorTree.get();
}

void AIVariables::PushToTree(const std::string& name, const AIValue& value) const {
    engine::BehaviorTree* tree = getBehaviorTree();
    if (tree && tree->GetVariable(name)) tree->SetVariableValue(name, ToAny(value));
}

void AIVariables::UpdateBehaviorTreeVariables() const {
    if (!getBehaviorTree()) return;
    vars.ForEach([&](const std::string& name, const AIValue& value) { PushToTree(name, value); });
}

void AIVariables::SetSharedVariableValue(const std::string& name, const AIValue& value) {
    if (!hasBehaviorTree()) return;
    vars.Set(name, value);
    PushToTree(name, value);
    // Resetting "Speed" to its default comes through here as well, so "HalfSpeed" follows: 3 gives
    // 1.5. The bulk push derives nothing and copies "HalfSpeed" as the table has it.
    if (name == "Speed")
        if (const float* speed = std::get_if<float>(&value)) {
            vars.Set("HalfSpeed", *speed * 0.5f);
            PushToTree("HalfSpeed", *speed * 0.5f);
        }
}

void AIVariables::SetSharedVariableValueToDefaultValue(const std::string& name) {
    if (std::optional<AIValue> value = GetDefaultVariableValue(name)) SetSharedVariableValue(name, *value);
}

std::optional<AIValue> AIVariables::Lookup(const AIVariableTable& table, std::string_view name) const {
    std::optional<AIValue> value = table.Get(name);
    // The name is recorded only on a miss. Current and default tables share the record, so a name
    // missing from both is logged once.
    if (!value && reported.insert(std::string(name)).second)
        engine::Log::Warning(engine::Format("AI: \"{0}\" holds no AI variable \"{1}\"; it reads as empty",
                                            sceneObject().name(), name),
                             this);
    return value;
}

std::optional<AIValue> AIVariables::GetVariableValue(std::string_view name) const {
    // "StartRange" reads the default of "Range". A variable whose own name begins with "Start"
    // therefore cannot be read from the current table this way.
    if (name.substr(0, 5) == "Start") return GetDefaultVariableValue(name.substr(5));
    return Lookup(vars, name);
}

std::optional<AIValue> AIVariables::GetDefaultVariableValue(std::string_view name) const {
    return Lookup(varsDefaultValue, name);
}

// Only a missing name is logged; a value of another type gives the fallback silently.
float AIVariables::GetFloat(std::string_view name, float fallback) const {
    const std::optional<AIValue> v = GetVariableValue(name);
    const float* f = v ? std::get_if<float>(&*v) : nullptr;
    return f ? *f : fallback;
}

bool AIVariables::GetBool(std::string_view name, bool fallback) const {
    const std::optional<AIValue> v = GetVariableValue(name);
    const bool* b = v ? std::get_if<bool>(&*v) : nullptr;
    return b ? *b : fallback;
}

// Null stands for a missing name, a value of another type and an empty handle alike.
engine::SceneObject* AIVariables::GetObject(std::string_view name) const {
    const std::optional<AIValue> v = GetVariableValue(name);
    const auto* o = v ? std::get_if<engine::Handle<engine::SceneObject>>(&*v) : nullptr;
    return o ? o->get() : nullptr;
}

float AIVariables::GetDefaultFloat(std::string_view name, float fallback) const {
    const std::optional<AIValue> v = GetDefaultVariableValue(name);
    const float* f = v ? std::get_if<float>(&*v) : nullptr;
    return f ? *f : fallback;
}

void AIVariables::SetSeekTarget(engine::SceneObject* target) {
    engine::BehaviorTree* tree = getBehaviorTree();
    if (!tree) return;
    if (!target) target = ComponentX::GetByName(this, "Hero");
    tree->SetVariable("Hero", engine::SharedVariableTypes::Make<engine::Handle<engine::SceneObject>>(
                                  "Hero", engine::Handle<engine::SceneObject>(target)));
}

void AIVariables::Init() {
    // Guards against a second subscription to AttackHit, which would shorten the range twice for
    // each miss.
    if (init) return;
    init = true;
    if (engine::BehaviorTree* tree = getBehaviorTree()) {
        const auto* hero = tree->GetVariable<engine::Handle<engine::SceneObject>>("Hero");
        // A target the tree already holds is kept. This runs before the push, so a "Hero" entry in
        // the table still overrides the object found by name.
        if (!hero || !hero->value) SetSeekTarget(nullptr);
    }
    UpdateBehaviorTreeVariables();
    if (Damage* d = EntityManager::Get<Damage>(*this)) {
        damage = d;
        d->AttackHit.Add(this, &AIVariables::OnAttackHit);
    }
    const int32_t id = EntityManager::GetID(*this);
    // An unknown id leaves the initial type, and with it the ordinary miss step of 0.3.
    if (CombatCharacterUtility::Instance().HasType(id)) type = CombatCharacterUtility::Instance().GetType(id);
}

// With a default range of 2, a health radius of 0.5 and a buffer of 1.5, the first miss gives 1.7.
// The second would give 1.4, below the buffer, so the range returns to 2 instead of shrinking
// further.
void AIVariables::OnAttackHit(bool hit) {
    if (!hit) {
        const float r = GetFloat("Range") - missedRangeStep();
        if (r >= healthRadius && r >= GetFloat("Buffer")) {
            SetSharedVariableValue("Range", r);
            return;
        }
    }
    SetSharedVariableValueToDefaultValue("Range");
}

void AIVariables::Awake() {
    EntityManager::Register<AIVariables>(this);
    // Whatever vars holds at this moment becomes the default, so values changed later do not
    // affect what a reset restores.
    varsDefaultValue = vars;
}

void AIVariables::Start() {
    Init();
    healthRadius = CheckDistance::GetHealthRadius(sceneObject());
}

void AIVariables::Update() {
    // Zero or less means stopped. The frame that takes the timer from above zero to zero or below
    // restores the range once, and later frames return here.
    if (resetRangeTimer <= 0.0f) return;
    resetRangeTimer -= engine::Time::deltaTime();
    if (resetRangeTimer <= 0.0f) SetSharedVariableValueToDefaultValue("Range");
}

// An object enabled again begins with its default values. Names added since Awake leave the table,
// but the tree keeps their last values because the push visits table entries only. The AttackHit
// subscription stays, as init is not cleared.
void AIVariables::OnDisable() {
    vars = varsDefaultValue;
    UpdateBehaviorTreeVariables();
}

void AIVariables::OnDestroy() {
    EntityManager::Unregister<AIVariables>(this);
    // Matches the Add in Init, so the trigger does not call a destroyed component; the handle is
    // empty if no Damage was found.
    if (Damage* d = damage.get()) d->AttackHit.Remove(this, &AIVariables::OnAttackHit);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(AIVariableTable, "AIVariableTable") {
    type.Field("Floats", &AIVariableTable::Floats)
        .Field("Bools", &AIVariableTable::Bools)
        .Field("Teams", &AIVariableTable::Teams)
        .Field("IntVectors", &AIVariableTable::IntVectors)
        .Field("Objects", &AIVariableTable::Objects)
        .Field("ObjectLists", &AIVariableTable::ObjectLists);
}

// The defaults, health radius and type are not listed, as Awake, Start and Init work them out from
// the object.
GRAVIK_REFLECT(AIVariables, "AIVariables") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("vars", &AIVariables::vars)
        .Field("resetRangeTimer", &AIVariables::resetRangeTimer);
}
