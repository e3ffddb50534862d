#include "combat/Team.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Team, "Team") {
    type.Values({{"Hero", Team::Hero}, {"Monster", Team::Monster}, {"None", Team::None}});
}
