#include "app/ScreenManager.h"

#include "engine/reflect/Reflect.h"

engine::Event<GameScreen> ScreenManager::ScreenUnloaded;

GRAVIK_REFLECT(ScreenManager, "ScreenManager") {
    type.Base<engine::Behaviour>();
}
