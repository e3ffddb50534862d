#include "combat/DestructibleType.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(DestructibleType, "DestructibleType") {
    using D = DestructibleType;
    type.Values({
        {"Any_DefaultLootTableUseOnly", D::Any_DefaultLootTableUseOnly},
        {"Crate", D::Crate},
        {"Pot", D::Pot},
        {"Wheat", D::Wheat},
        {"Shrub", D::Shrub},
        {"ControlStation", D::ControlStation},
        {"SupplyWagon_NotInYet", D::SupplyWagon_NotInYet},
        {"NithingPole1", D::NithingPole1},
        {"NithingPole2", D::NithingPole2},
        {"NithingPole3", D::NithingPole3},
        {"NithingPole4", D::NithingPole4},
        {"DestructibleCrystal1", D::DestructibleCrystal1},
        {"DestructibleCrystal2", D::DestructibleCrystal2},
        {"DestructibleCrystal3", D::DestructibleCrystal3},
        {"DestructibleCrystal4", D::DestructibleCrystal4},
        {"DestructibleBones1", D::DestructibleBones1},
        {"DestructibleBones2", D::DestructibleBones2},
        {"DestructibleCoal1", D::DestructibleCoal1},
        {"DestructibleCoal2", D::DestructibleCoal2},
        {"DestructibleSunfellCrystal1", D::DestructibleSunfellCrystal1},
        {"DestructibleSunfellCrystal2", D::DestructibleSunfellCrystal2},
    });
}
