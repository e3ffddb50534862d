/*
 * Registers four loot and collecting interfaces with the reflection system, each under its own
 * name.
 */
#include "combat/IDestroyOnDieWithDelay.h"
#include "combat/IDropLootListener.h"
#include "engine/reflect/Reflect.h"
#include "towers/ICollectible.h"
#include "towers/IScrapCounter.h"

using namespace Gravik;

GRAVIK_REFLECT_INTERFACE(IDestroyOnDieWithDelay, "IDestroyOnDieWithDelay");

GRAVIK_REFLECT_INTERFACE(IDropLootListener, "IDropLootListener");

GRAVIK_REFLECT_INTERFACE(ICollectible, "ICollectible");

GRAVIK_REFLECT_INTERFACE(IScrapCounter, "IScrapCounter");
