/*
 * Saves the level when the hero walks into an armed checkpoint. Initialize registers the trigger
 * under its number, Begin arms it a frame later, and OnHeroEnter shuts the collider and passes the
 * number to PerformSave, which raises CheckpointReached through its callback.
 */
#include "scripting/CheckpointTrigger.h"

#include "core/scene/ComponentX.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "services/saving/SaveManager.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

engine::Event<> CheckpointTrigger::CheckpointReached;

// Conversations have no save data yet, so the save runs at once.
bool CheckpointTrigger::PerformSave(int32_t checkpoint, const std::function<void()>& onComplete) {
    const bool written = SaveManager::SaveCheckpoint(checkpoint);
    if (onComplete) onComplete();
    return written;
}

bool CheckpointTrigger::PerformSave(const std::function<void()>& onComplete) {
    return PerformSave(SaveFileManager::ReadOnlyState().CurrentCheckpoint(), onComplete);
}

void CheckpointTrigger::Initialize() {
    EntityManager::Register(Checkpoint, *engine::TypeRegistry::Find<CheckpointTrigger>(), this);
}

void CheckpointTrigger::Begin() {
    // An entry that arrives before this runs is dropped, not remembered, so the hero has to enter
    // again.
    ComponentX::DoNextFrame(this, [this](const CallArgs&) { hasHeroSpawned = true; });
}

void CheckpointTrigger::OnHeroEnter(engine::Collider2D&) {
    // Numbers are compared for equality, not order: with the save at 3, entering 3 does nothing,
    // while entering 2 saves at 2.
    if (!hasHeroSpawned || SaveFileManager::ReadOnlyState().CurrentCheckpoint() == Checkpoint) return;
    // HeroTrigger restores the collider state it recorded, so this stays shut through a later
    // disable and enable.
    if (engine::Collider2D* collider = Trigger()) collider->SetEnabled(false);
    PerformSave(Checkpoint, [] { CheckpointReached.Invoke(); });
}

void CheckpointTrigger::OnDestroy() {
    EntityManager::Unregister(*this, engine::TypeRegistry::Find<CheckpointTrigger>(), Checkpoint);
}

}  // namespace Gravik

GRAVIK_REFLECT(CheckpointTrigger, "CheckpointTrigger") {
    type.Base<HeroTrigger>()
        .Field("Checkpoint", &CheckpointTrigger::Checkpoint)
        .Field("hasHeroSpawned", &CheckpointTrigger::hasHeroSpawned);
}
