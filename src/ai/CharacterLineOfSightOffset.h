#pragma once
#include "ai/ILineOfSightOffset.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace Gravik {

// A character looks from a point that depends on the way it faces (up, down, left or right);
// facing any other way it looks from its position.
class CharacterLineOfSightOffset : public engine::Behaviour, public ILineOfSightOffset {
public:
    engine::Vector2 OffsetUp = engine::Vector2::zero();
    engine::Vector2 OffsetDown = engine::Vector2::zero();
    engine::Vector2 OffsetLeft = engine::Vector2::zero();
    engine::Vector2 OffsetRight = engine::Vector2::zero();

    engine::Vector3 Offset() const override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Gravik
