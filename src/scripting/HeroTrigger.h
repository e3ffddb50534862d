#pragma once
#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "scripting/IInteractionRequirement.h"

namespace engine {
class Collider2D;
}

namespace Gravik {

// An area that reacts to the hero (colliders of objects tagged "Player") walking in, staying and
// leaving, while its requirement is met. On the hero-trigger physics layer. Disabling it shuts its
// collider; enabling it after it began gives the collider back the state it had, so a trigger that
// shut its collider for good stays shut.
class HeroTrigger : public engine::Behaviour {
public:
    InteractionRequirementSlot Requirement;

    // Its own collider, found on first use.
    engine::Collider2D* Trigger();
    // False while disabled; else the requirement's answer (none counts as met).
    bool IsRequirementMet();

protected:
    virtual void Initialize() {}
    virtual void Begin() {}
    virtual void OnHeroEnter(engine::Collider2D&) {}
    virtual void OnHeroExit(engine::Collider2D&) {}
    virtual void OnHeroStay(engine::Collider2D&) {}

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

    bool hasStarted = false;
    bool triggerWasEnabled = true;

private:
    GRAVIK_REFLECT_FRIEND;
    bool IsHero(engine::Collider2D& other);
    engine::Handle<engine::Collider2D> trigger_;
};

}  // namespace Gravik
