/*
 * Turns the z angle of a transform into one of four or eight equal sectors and shows that sector's
 * sprite, flipped for the left side. The component is registered with the entity manager from
 * Awake until it is destroyed, and changes the renderer only when UpdateSprite is called.
 */
#include "fx/DirectionalSpriteSwap.h"

#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

using namespace engine;

namespace Gravik {

void DirectionalSpriteSwap::Awake() {
    if (!SpriteRenderer) SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    EntityManager::Register<DirectionalSpriteSwap>(this);
}

void DirectionalSpriteSwap::OnDestroy() {
    EntityManager::Unregister<DirectionalSpriteSwap>(this);
}

void DirectionalSpriteSwap::UpdateSprite() {
    engine::SpriteRenderer* renderer = SpriteRenderer.get();
    if (!renderer) return;
    const Transform& target = Target ? *Target : transform();
    float angle = std::fmod(target.eulerAngles().z, 360.0f);
    // fmod keeps the sign, so -90 becomes 270 here and the sector index below cannot be negative.
    if (angle < 0.0f) angle += 360.0f;
    // Sectors counter-clockwise from the right; the left half mirrors the right one.
    struct Pick {
        const Handle<Sprite>* sprite;
        bool flip;
    };
    Pick pick{&Right, false};
    if (EightDirections) {
        const Pick sectors[8] = {{&Right, false}, {&UpRight, false},  {&Up, false},   {&UpRight, true},
                                 {&Right, true},  {&DownRight, true}, {&Down, false}, {&DownRight, false}};
        // Adding half a sector centres each one on its direction, and the remainder wraps the last
        // half back to the right: 350 gives 372.5 / 45, floored to 8, which becomes sector 0.
        pick = sectors[static_cast<int>(std::floor((angle + 22.5f) / 45.0f)) % 8];
    } else {
        const Pick sectors[4] = {{&Right, false}, {&Up, false}, {&Right, true}, {&Down, false}};
        // The same with 90 degree sectors: 300 gives 345 / 90, floored to 3, which is down.
        pick = sectors[static_cast<int>(std::floor((angle + 45.0f) / 90.0f)) % 4];
    }
    // A direction without a sprite keeps the one shown, though the flip below still changes.
    if (*pick.sprite) renderer->sprite = *pick.sprite;
    renderer->flipX = pick.flip;
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(DirectionalSpriteSwap, "DirectionalSpriteSwap") {
    type.Base<engine::Behaviour>()
        .Field("Target", &DirectionalSpriteSwap::Target)
        .Field("SpriteRenderer", &DirectionalSpriteSwap::SpriteRenderer)
        .Field("EightDirections", &DirectionalSpriteSwap::EightDirections)
        .Field("Right", &DirectionalSpriteSwap::Right)
        .Field("Up", &DirectionalSpriteSwap::Up)
        .Field("Down", &DirectionalSpriteSwap::Down)
        .Field("UpRight", &DirectionalSpriteSwap::UpRight)
        .Field("DownRight", &DirectionalSpriteSwap::DownRight);
}
