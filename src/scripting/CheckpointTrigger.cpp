#include "scripting/CheckpointTrigger.h"

#include "engine/reflect/Reflect.h"

engine::Event<> CheckpointTrigger::CheckpointReached;

GRAVIK_REFLECT(CheckpointTrigger, "CheckpointTrigger") {
    type.Base<engine::Behaviour>();
}
