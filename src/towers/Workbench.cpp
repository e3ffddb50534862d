#include "towers/Workbench.h"

#include <memory>
#include <string>

#include "ai/Npc.h"
#include "ai/NpcBehavior.h"
#include "audio/PlayBark.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/MachineActions.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {
bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// InteractMode Always: the button re-arms after every bark.
void MakeBarkOnInteract(IdleBehavior& idle, MachineInteractionSlot bark) {
    idle.Interactable = true;
    idle.InteractMode = InteractMode::Always;
    idle.OnInteract = std::move(bark);
}
}  // namespace

bool Workbench::IsWithinMaxDistance(const Npc& npc) const {
    return (npc.transform().position() - transform().position()).sqrMagnitude() <
           slaMaxDistance * slaMaxDistance;
}

void Workbench::Start() {
    if (Blank(Bark)) return;
    SlaNpc = EntityManager::Get<Npc>([this](Npc* npc) { return npc && IsWithinMaxDistance(*npc); });
    Npc* npc = SlaNpc.get();
    if (!npc) return;
    const SceneObject* actor = npc->ActorObject();
    for (IdleBehavior* idle : npc->GetComponents<IdleBehavior>()) {
        if (idle->Interactable && idle->OnInteract) continue;
        auto bark = std::make_shared<PlayBark>();
        bark->Bark = Bark;
        bark->BarkId = BarkId;
        bark->Speaker = actor ? &actor->transform() : &npc->transform();
        auto adapter = std::make_shared<MachineActionAdapter>();
        adapter->Action = std::move(bark);
        MakeBarkOnInteract(*idle, std::move(adapter));
        // A state already running took its button from the fields as they were: start it again
        // so that the button shows and barks.
        if (npc->CurrentBehavior() == idle) {
            const std::string name = npc->CurrentBehaviorName();  // a copy: the start clears it
            npc->StartBehavior(name);
        }
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(Workbench, "Workbench") {
    type.Base<Behaviour>().Field("Bark", &Workbench::Bark).Field("BarkId", &Workbench::BarkId);
}
