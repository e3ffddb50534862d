#pragma once
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace Gravik {

class Attack;

// One facing of a shield. Shown, it knocks away the arrows that fly into it, and hides itself
// again after hideDelay seconds. It sits on the Shield layer, which line-of-sight rays pass.
class ShieldPart : public engine::Behaviour {
public:
    static constexpr float hideDelay = 2.0f;

    // Scene fields.
    engine::Handle<engine::SpriteRenderer> Sprite;
    engine::Handle<engine::Collider2D> Trigger;

    bool Hidden() const { return hidden; }
    void Show();
    void Hide();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool hidden = false;
    float hideTimer = 0.0f;
};

// The shield of a character: its four parts below it, in the scene's order left, right, up, down.
// It starts with the down-facing part's object active and the part hidden. Each time the
// character's attack chooses a target, the part facing it is raised (the only part whose object is
// active) and shown, so the shield stays up while the character fights and drops two seconds after.
class Shield : public engine::Behaviour {
public:
    const std::vector<engine::Handle<ShieldPart>>& shieldParts() const { return parts; }
    ShieldPart* shieldPart() const { return current.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    void OnAttacked(engine::Vector2 direction);

    std::vector<engine::Handle<ShieldPart>> parts;
    engine::Handle<ShieldPart> current;
    engine::Handle<Attack> attack;
};

}  // namespace Gravik
