#include "spawning/GarrisonType.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(GarrisonType, "GarrisonType") {
    using G = GarrisonType;
    type.Values({
        {"Any_DefaultLootTableUseOnly", G::Any_DefaultLootTableUseOnly},
        {"SpiderDen", G::SpiderDen},
        {"TrollHut", G::TrollHut},
        {"RatCrack", G::RatCrack},
        {"GnoblingHut", G::GnoblingHut},
        {"BeefairyHive", G::BeefairyHive},
        {"RootDen", G::RootDen},
    });
}
