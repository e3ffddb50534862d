#include "scripting/ExitTrigger.h"

#include "engine/reflect/Reflect.h"

engine::Event<> ExitTrigger::LevelCompleted;

GRAVIK_REFLECT(ExitTrigger, "ExitTrigger") {
    type.Base<engine::Behaviour>();
}
