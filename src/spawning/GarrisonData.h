#pragma once
#include <string>

#include "engine/assets/Asset.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "services/data/BaseDataUtility.h"
#include "spawning/GarrisonType.h"

namespace engine {
class Sprite;
}

namespace Gravik {

// A den kind's data asset: its texts, sounds, picture, animation state names and effects.
class GarrisonData : public engine::DataAsset {
public:
    std::string DisplayName;
    std::string SpawnSound;
    std::string IdleSound;
    std::string DieSound;
    engine::Handle<engine::Sprite> Sprite;
    std::string SpawnAnimation;
    std::string SpawnMonsterAnimation;
    std::string IdleAnimation;
    std::string DieAnimation;
    engine::Handle<engine::SceneObject> DieParticleTemplate;
    engine::Handle<engine::SceneObject> HitParticleTemplate;
    engine::Handle<engine::SceneObject> SpawnParticleTemplate;

    // The asset's name without "Data": the kind's name.
    std::string Name() const { return data_utility::WithoutData(name()); }
};

// The data lookup of the den kinds ("Data/GarrisonData/<kind>Data").
class GarrisonUtility : public BaseDataUtility<GarrisonUtility, GarrisonData, GarrisonType> {
protected:
    std::string dataPath() const override { return "GarrisonData"; }
};

}  // namespace Gravik
