#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "services/data/BaseDataUtility.h"
#include "shared/EffectsStats.h"
#include "shared/TowerType.h"

namespace Gravik {

// A tower kind's data asset: so far its texts, its template and what the template's health,
// sounds, attack and launcher are made from (tools/make-templates). The towers subsystem
// adds the rest. The game reads Health, IsSingleTarget, Range, Damage and TravelSpeed for what it
// shows, and the ClassicTD damage and effects for that edition's towers; the components on the
// template carry the values the fight uses.
class TowerData : public engine::DataAsset {
public:
    std::optional<std::string> DisplayName;
    std::optional<std::string> Description;
    engine::Handle<engine::SceneObject> Template;
    // The ghost the build input shows before the tower stands.
    engine::Handle<engine::SceneObject> PreviewTemplate;
    // The price in power stones, and in the ClassicTD edition.
    int32_t Cost = 0;
    int32_t ClassicTDCost = 0;
    // Seconds of the recall animation, after which the refund drops.
    float RecallAnimationDuration = 0.0f;
    engine::Handle<engine::Sprite> ThumbnailSprite;
    // A floor trap, which dies when its lifespan runs out; else a turret.
    bool HasLifespan = false;
    // A turret's hit points, or a floor trap's lifespan in seconds.
    int32_t Health = 0;
    std::string AttackSound;
    std::string HitSound;
    std::string DieSound;
    // Its damage hits one target rather than all it touches.
    bool IsSingleTarget = false;
    bool IsRanged = false;
    // How far its attack reaches; 0 shows no range.
    float Range = 0.0f;
    int32_t Damage = 0;
    // The damage per hit in the ClassicTD edition, which the build's ClassicTD modifier sets.
    int32_t ClassicTDDamage = 0;
    engine::Handle<engine::SceneObject> ProjectileTemplate;
    // Its projectiles' speed (0 shows none) and how far they fly.
    float TravelSpeed = 0.0f;
    float MaxDistance = 0.0f;
    // Its live projectiles at most; 0 sets no cap.
    int32_t MaxProjectiles = 0;
    // Its attack chooses only targets in sight.
    bool LineOfSight = false;
    // Its head turns to its target at once rather than at a speed.
    bool LookAtInstantly = false;
    // Its hits' knockback and slow, and the same in the ClassicTD edition.
    EffectsStats Effects;
    EffectsStats ClassicTDEffects;

    bool IsFloorTrap() const { return HasLifespan; }
    bool IsTurret() const { return !HasLifespan; }
    // The asset's name without "Data": the kind's name.
    std::string Name() const;
    // The terms "Tower/<Name>:Title" and ":Description" in the current language, else the plain texts.
    std::string LocalizedDisplayName() const;
    std::string LocalizedDescription() const;
    // "Trap" or "Turret", and that word as its own term in the current language.
    std::string Category() const { return IsFloorTrap() ? "Trap" : "Turret"; }
    std::string LocalizedCategory() const;
    // The kind named by the asset's name; None for a name that names none.
    Gravik::TowerType TowerType() const;
};

// The data lookup of the tower kinds, and tower queries answered from the data.
class TowerUtility : public BaseDataUtility<TowerUtility, TowerData, TowerType> {
public:
    // Whether the placed tower is a turret (its data gives it no lifespan) rather than a floor trap;
    // false for an entity without tower data.
    bool IsTurret(int32_t entityId);
    // Whether it is a floor trap (its data gives it a lifespan); false without tower data.
    bool IsFloorTrap(int32_t entityId);

protected:
    std::string dataPath() const override { return "TowerData"; }
};

}  // namespace Gravik
