/*
 * Registers the GameScreen enum and its values with the reflection system.
 */
#include "services/screens/GameScreen.h"

#include "engine/reflect/Reflect.h"

using namespace Gravik;

GRAVIK_REFLECT(GameScreen, "GameScreen") {
    type.Values();
}
