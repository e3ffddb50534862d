/*
 * Defines two of the static screen events and registers ScreenManager for reflection.
 */
#include "app/ScreenManager.h"

#include "engine/reflect/Reflect.h"

engine::Event<GameScreen> ScreenManager::ScreenUnloaded;
engine::Event<GameScreen> ScreenManager::ScreenLoaded;

GRAVIK_REFLECT(ScreenManager, "ScreenManager") {
    type.Base<engine::Behaviour>();
}
