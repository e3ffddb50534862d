#pragma once
#include <cstdint>
#include <map>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

class Health;

// A change to a monster while it is in play: Modify when it enters, Unmodify when it leaves.
class ISpawnModifier {
public:
    virtual ~ISpawnModifier() = default;
    virtual void Modify(engine::SceneObject& spawn) = 0;
    virtual void Unmodify(engine::SceneObject& spawn) = 0;
};

// What a scaling modifier set on one monster, so that taking it off gives back the exact value it
// had, however often the monster was lent: dividing back would wear it down by the truncation.
// When something else changed the value meanwhile, taking it off divides.
class ExactScale {
public:
    void Apply(uint32_t monster, int32_t& value, float multiplier);
    void Undo(uint32_t monster, int32_t& value, float multiplier);

private:
    struct Applied {
        int32_t before;
        int32_t after;
    };
    std::map<uint32_t, Applied> applied_;  // by the monster object's instance id
};

// Scales a monster's damage: its Damage amount and its launcher's damage, each truncated.
class ModifySpawnDamage : public engine::Behaviour, public ISpawnModifier {
public:
    float DamageMultiplier = 1;
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject& spawn) override;

private:
    ExactScale scale_;
    ExactScale launcherScale_;
};

// Scales a monster's maximum health (truncated) and heals it to full, on and off.
class ModifySpawnHealth : public engine::Behaviour, public ISpawnModifier {
public:
    float HealthMultiplier = 1;
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject& spawn) override;

private:
    ExactScale scale_;
};

// Sets a monster's "Aggro" while it is in play; it goes back to the monster's own when it leaves.
class ModifySpawnAggro : public engine::Behaviour, public ISpawnModifier {
public:
    float Aggro = 0;
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject& spawn) override;
};

// Scales a monster's speed ("Speed" and "StartSpeed") from its own default while it is in play.
class ModifySpawnMovementSpeed : public engine::Behaviour, public ISpawnModifier {
public:
    float MovementSpeedFactor = 1;
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject& spawn) override;

private:
    static void SetSpeed(engine::SceneObject& spawn, float factor);
};

// ClassicTD garrisons' monsters: their kind's ClassicTD health, healed to full; kept when they
// leave (every pooled monster of a ClassicTD level is lent by garrisons only).
class ModifySpawnSetClassicTDHealth : public engine::Behaviour, public ISpawnModifier {
public:
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject&) override {}
};

// ClassicTD garrisons' monsters: their kind's ClassicTD speed and the repath interval it gives.
class ModifySpawnSetClassicTDSpeed : public engine::Behaviour, public ISpawnModifier {
public:
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject&) override {}
};

// ClassicTD garrisons' monsters hunt the defended target (the object known as "ClassicTDTarget")
// instead of the hero.
class ModifySpawnSetClassicTDTarget : public engine::Behaviour, public ISpawnModifier {
public:
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject&) override {}
};

// Sends a spawner's monsters after `Target` (a character's actor when it is a non-player
// character) instead of the hero; when the target dies they all go back to the hero.
class ModifySpawnSetTarget : public engine::Behaviour, public ISpawnModifier {
public:
    engine::Handle<engine::SceneObject> Target;
    void Modify(engine::SceneObject& spawn) override;
    void Unmodify(engine::SceneObject& spawn) override;
    void OnDestroy() override;

private:
    void OnMonsterDied(int32_t entityId);
    void OnTargetDied(int32_t entityId);
    void ForgetMonsters();

    std::map<int32_t, engine::Handle<Health>> monsters_;  // by entity id
    engine::Handle<Health> targetHealth_;
};

}  // namespace Gravik
