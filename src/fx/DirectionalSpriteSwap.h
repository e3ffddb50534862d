#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Gravik {

// Shows the sprite of the way its target transform turns (its z angle): four or eight directions,
// those facing left mirrored from the sprites facing right.
class DirectionalSpriteSwap : public engine::Behaviour {
public:
    // Whose angle is read; its own transform when none.
    engine::Handle<engine::Transform> Target;
    engine::Handle<engine::SpriteRenderer> SpriteRenderer;
    bool EightDirections = false;
    engine::Handle<engine::Sprite> Right;
    engine::Handle<engine::Sprite> Up;
    engine::Handle<engine::Sprite> Down;
    // Eight directions only.
    engine::Handle<engine::Sprite> UpRight;
    engine::Handle<engine::Sprite> DownRight;

    // Nothing without a sprite renderer.
    void UpdateSprite();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Gravik
