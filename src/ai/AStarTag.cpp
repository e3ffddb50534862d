#include "ai/AStarTag.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace Gravik {

int AStarTagX::GetPriority(AStarTag tag, bool unsetTag) {
    if (unsetTag) return 50;
    switch (tag) {
        case AStarTag::Pit:
            return 70;
        case AStarTag::Structure:
            return 30;
        case AStarTag::Tower:
            return 40;
        case AStarTag::Dangerous:
            return 10;
        case AStarTag::VeryDangerous:
            return 20;
        case AStarTag::ClassicTD_NonPath_Buildable:
        case AStarTag::ClassicTD_NonPath_NotBuildable:
            return 60;
        default:
            return 0;
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(AStarTag, "AStarTag") {
    type.Values();
}

GRAVIK_REFLECT(AStarElevation, "AStarElevation") {
    type.Values();
}
