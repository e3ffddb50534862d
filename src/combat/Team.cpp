#include "combat/Team.h"

#include "engine/reflect/Reflect.h"

GRAVIK_REFLECT(Team, "Team") {
    type.Values({{"Hero", Team::Hero}, {"Monster", Team::Monster}, {"None", Team::None}});
}
