/*
 * Keeps one manager per World and answers static reads of its settings from it. Awake claims the
 * slot and looks up the player; the getters then go through Current(), which asserts when the slot
 * is empty, after which the getter returns a fixed fallback. Code that reads a setting before the
 * manager's Awake gets that fallback too.
 */
#include "scripting/MachineManager.h"

#include "engine/base/Assert.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

using namespace engine;

namespace Gravik::PuzzleMachine {

namespace {
// The World's manager.
struct Instance {
    Handle<MachineManager> manager;
};
Handle<MachineManager>& instance() {
    return WorldState<Instance>().manager;
}
}  // namespace

void MachineManager::Awake() {
    if (instance()) {
        // A surplus manager leaves before the player lookup; the comparison with this keeps the
        // registered one from destroying itself.
        if (instance().get() != this) Destroy(this);
        return;
    }
    // The lookup that follows replaces any player the scene data had set, and runs only here.
    instance() = this;
    // By name, not by tag: scenes name the player object after the tag.
    player = SceneObject::Find(playerTag);
}

// Tests the slot without the assert, for callers that can do without a manager.
bool MachineManager::HasInstance() {
    return static_cast<bool>(instance());
}

MachineManager* MachineManager::Current() {
    MachineManager* current = instance().get();
    GRAVIK_ASSERT(current, "MACHINE: the puzzle machine's settings need a MachineManager in the scene");
    return current;
}

int32_t MachineManager::InteractButton() {
    MachineManager* m = Current();
    return m ? m->interactButton : 0;
}

Layer MachineManager::TriggerLayer() {
    MachineManager* m = Current();
    return m ? m->triggerLayer : Layer::Default;
}

std::string MachineManager::PlayerTag() {
    MachineManager* m = Current();
    return m ? m->playerTag : std::string("Player");
}

// Null without a manager and also once the player object is gone.
SceneObject* MachineManager::Player() {
    MachineManager* m = Current();
    return m ? m->player.get() : nullptr;
}

}  // namespace Gravik::PuzzleMachine

using namespace Gravik;
using namespace Gravik::PuzzleMachine;

GRAVIK_REFLECT(MachineManager, "PuzzleMachine.MachineManager") {
    type.Base<Behaviour>()
        .Field("interactButton", &MachineManager::interactButton)
        .Field("triggerLayer", &MachineManager::triggerLayer)
        .Field("playerTag", &MachineManager::playerTag)
        .Field("player", &MachineManager::player);
}
