#include "combat/Team.h"

#include "engine/bt/SharedVariableCodec.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Team, "Team") {
    type.Values();
}

// Behaviour trees (the monsters' among them) keep a side in a shared variable of type "Team".
[[maybe_unused]] static const bool kTeamVariable = engine::SharedVariableTypes::Register<Team>("Team");
