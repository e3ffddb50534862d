#include "ai/AStarTag.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(AStarTag, "AStarTag") {
    type.Values({
        {"None", AStarTag::None},
        {"Pit", AStarTag::Pit},
        {"Structure", AStarTag::Structure},
        {"Tower", AStarTag::Tower},
        {"Dangerous", AStarTag::Dangerous},
        {"VeryDangerous", AStarTag::VeryDangerous},
        {"ClassicTD_NonPath_Buildable", AStarTag::ClassicTD_NonPath_Buildable},
        {"ClassicTD_NonPath_NotBuildable", AStarTag::ClassicTD_NonPath_NotBuildable},
    });
}

GRAVIK_REFLECT(AStarElevation, "AStarElevation") {
    type.Values({
        {"Ground", AStarElevation::Ground},
        {"Cliff", AStarElevation::Cliff},
        {"Stairs", AStarElevation::Stairs},
    });
}
