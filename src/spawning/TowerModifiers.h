#pragma once
#include "engine/scene/Behaviour.h"
#include "towers/Build.h"

namespace Gravik {

// ClassicTD: a built tower hits for its data's ClassicTD damage, through its launcher when it has
// one, else through its damage trigger. A tower without data is left as it is.
class ModifyTowerSetClassicTDDamage : public engine::Behaviour, public ITowerModifier {
public:
    void Modify(engine::SceneObject& tower) override;
};

// ClassicTD: a built tower's knockback and slow take its data's ClassicTD effects, zeros included.
class ModifyTowerSetClassicTDEffects : public engine::Behaviour, public ITowerModifier {
public:
    void Modify(engine::SceneObject& tower) override;
};

}  // namespace Gravik
