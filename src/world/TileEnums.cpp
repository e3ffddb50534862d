#include "world/TileEnums.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(TileLayer, "TileLayer") {
    type.Values({
        {"GroundAndPits", TileLayer::GroundAndPits},
        {"GroundProps", TileLayer::GroundProps},
        {"WallsAndProps", TileLayer::WallsAndProps},
        {"TopProps", TileLayer::TopProps},
        {"Foreground", TileLayer::Foreground},
        {"TopForeground", TileLayer::TopForeground},
        {"BlackFog", TileLayer::BlackFog},
        {"BuildingRoof", TileLayer::BuildingRoof},
        {"BuildingRoofProps", TileLayer::BuildingRoofProps},
        {"BuildingWall", TileLayer::BuildingWall},
        {"BuildingWallProps", TileLayer::BuildingWallProps},
    });
}

GRAVIK_REFLECT(TileExportLayer, "TileExportLayer") {
    type.Values({
        {"GroundAndPits", TileExportLayer::GroundAndPits},
        {"GroundProps", TileExportLayer::GroundProps},
        {"WallsAndProps", TileExportLayer::WallsAndProps},
        {"TopProps", TileExportLayer::TopProps},
        {"Foreground", TileExportLayer::Foreground},
        {"TopForeground", TileExportLayer::TopForeground},
        {"BlackFog", TileExportLayer::BlackFog},
        {"GroundAndPits_0", TileExportLayer::GroundAndPits_0},
        {"GroundAndPits_1", TileExportLayer::GroundAndPits_1},
        {"GroundAndPits_2", TileExportLayer::GroundAndPits_2},
        {"GroundAndPits_3", TileExportLayer::GroundAndPits_3},
        {"GroundAndPits_4", TileExportLayer::GroundAndPits_4},
        {"GroundAndPits_5", TileExportLayer::GroundAndPits_5},
        {"BuildingRoof", TileExportLayer::BuildingRoof},
        {"BuildingRoofProps", TileExportLayer::BuildingRoofProps},
        {"BuildingWall", TileExportLayer::BuildingWall},
        {"BuildingWallProps", TileExportLayer::BuildingWallProps},
    });
}

GRAVIK_REFLECT(TileTag, "TileTag") {
    type.Values({
        {"None", TileTag::None},
        {"StoneFloor1a", TileTag::StoneFloor1a},
        {"StoneFloor1b", TileTag::StoneFloor1b},
        {"StoneFloor1c", TileTag::StoneFloor1c},
        {"StoneFloor1d", TileTag::StoneFloor1d},
        {"StoneFloor1e", TileTag::StoneFloor1e},
        {"StoneFloor2a", TileTag::StoneFloor2a},
        {"StoneFloor2b", TileTag::StoneFloor2b},
        {"StoneFloor2c", TileTag::StoneFloor2c},
        {"StoneFloor2d", TileTag::StoneFloor2d},
        {"StoneFloor2e", TileTag::StoneFloor2e},
        {"StoneFloor3a", TileTag::StoneFloor3a},
        {"StoneFloor3b", TileTag::StoneFloor3b},
        {"StoneFloor3c", TileTag::StoneFloor3c},
        {"StoneFloor3d", TileTag::StoneFloor3d},
        {"StoneFloor3e", TileTag::StoneFloor3e},
        {"StoneFloor4a", TileTag::StoneFloor4a},
        {"StoneFloor4b", TileTag::StoneFloor4b},
        {"StoneFloor4c", TileTag::StoneFloor4c},
        {"StoneFloor4d", TileTag::StoneFloor4d},
        {"StoneFloor4e", TileTag::StoneFloor4e},
        {"StoneFloor5a", TileTag::StoneFloor5a},
        {"StoneFloor5b", TileTag::StoneFloor5b},
        {"StoneFloor5c", TileTag::StoneFloor5c},
        {"StoneFloor5d", TileTag::StoneFloor5d},
        {"StoneFloor5e", TileTag::StoneFloor5e},
        {"StoneFloor6a", TileTag::StoneFloor6a},
        {"StoneFloor6b", TileTag::StoneFloor6b},
        {"StoneFloor6c", TileTag::StoneFloor6c},
        {"StoneFloor6d", TileTag::StoneFloor6d},
        {"StoneFloor6e", TileTag::StoneFloor6e},
        {"StoneWall", TileTag::StoneWall},
        {"Water", TileTag::Water},
        {"Grass", TileTag::Grass},
        {"CliffTop", TileTag::CliffTop},
        {"Dirt", TileTag::Dirt},
        {"Pit", TileTag::Pit},
        {"CliffSide", TileTag::CliffSide},
        {"CaveWall", TileTag::CaveWall},
    });
}

GRAVIK_REFLECT(DestructionType, "DestructionType") {
    type.Values({
        {"None", DestructionType::None},
        {"Wood", DestructionType::Wood},
        {"Stone", DestructionType::Stone},
        {"Grass", DestructionType::Grass},
    });
}

GRAVIK_REFLECT(Biome, "Biome") {
    type.Values({
        {"None", Biome::None},
        {"Forest", Biome::Forest},
        {"FungiForest", Biome::FungiForest},
        {"AncientRuins", Biome::AncientRuins},
        {"CrystalCaves", Biome::CrystalCaves},
        {"MangmaMines", Biome::MangmaMines},
        {"Barrens", Biome::Barrens},
    });
}

GRAVIK_REFLECT(LightSourceType, "LightSourceType") {
    type.Values({
        {"None", LightSourceType::None},
        {"TorchOrange", LightSourceType::TorchOrange},
        {"TorchRed", LightSourceType::TorchRed},
        {"TorchPurple", LightSourceType::TorchPurple},
        {"TorchBlue", LightSourceType::TorchBlue},
        {"TorchYellow", LightSourceType::TorchYellow},
        {"MagmaCouldron", LightSourceType::MagmaCouldron},
    });
}

GRAVIK_REFLECT(LightOffsetType, "LightOffsetType") {
    type.Values({
        {"FloorPillar", LightOffsetType::FloorPillar},
        {"Wall", LightOffsetType::Wall},
        {"LeftWall", LightOffsetType::LeftWall},
        {"RightWall", LightOffsetType::RightWall},
        {"Pillar", LightOffsetType::Pillar},
        {"FloorLantern", LightOffsetType::FloorLantern},
        {"Crystal", LightOffsetType::Crystal},
        {"Crystal_L", LightOffsetType::Crystal_L},
        {"Crystal_XL", LightOffsetType::Crystal_XL},
        {"MagmaCouldron", LightOffsetType::MagmaCouldron},
        {"IndoorProp_Furnace", LightOffsetType::IndoorProp_Furnace},
    });
}

GRAVIK_REFLECT(PitType, "PitType") {
    type.Values({
        {"None", PitType::None},
        {"Pit", PitType::Pit},
        {"Water", PitType::Water},
    });
}
