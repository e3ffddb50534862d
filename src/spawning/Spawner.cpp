#include "spawning/Spawner.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(Spawner, "Spawner") {
    type.Base<engine::Behaviour>();
}
