#include "towers/Workbench.h"

#include <any>
#include <memory>

#include "ai/Npc.h"
#include "ai/NpcBehavior.h"
#include "audio/PlayBark.h"
#include "engine/base/Log.h"
#include "engine/reflect/Json.h"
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

// The idle state's interaction fields come with the character's interact button; they are set by
// name, so that a state without them (as yet) is left as it is.
bool Interactable(const IdleBehavior& idle, const TypeInfo& type) {
    const std::any value = type.Get(&idle, "Interactable");
    return value.has_value() && std::any_cast<bool>(value);
}

bool HasInteraction(const IdleBehavior& idle, const TypeInfo& type) {
    const std::any value = type.Get(&idle, "OnInteract");
    return value.has_value() && std::any_cast<MachineInteractionSlot>(value) != nullptr;
}

void MakeBarkOnInteract(IdleBehavior& idle, const TypeInfo& type, MachineInteractionSlot bark) {
    // InteractMode Always: the button re-arms after every bark.
    constexpr int kAlways = 2;
    const FieldInfo* mode = type.FindField("InteractMode");
    if (!type.FindField("Interactable") || !mode || !type.FindField("OnInteract")) {
        Log::Warning("WORKBENCH: the idle state '" + idle.BehaviorName + "' has no interaction to bark from",
                     &idle);
        return;
    }
    type.Set(&idle, "Interactable", std::any(true));
    mode->decode(&idle, nlohmann::json(kAlways));
    type.Set(&idle, "OnInteract", std::any(std::move(bark)));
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
        const TypeInfo* type = TypeRegistry::OfObject(*idle);
        if (!type || (Interactable(*idle, *type) && HasInteraction(*idle, *type))) continue;
        auto bark = std::make_shared<PlayBark>();
        bark->Bark = Bark;
        bark->BarkId = BarkId;
        bark->Speaker = actor ? &actor->transform() : &npc->transform();
        auto adapter = std::make_shared<MachineActionAdapter>();
        adapter->Action = std::move(bark);
        MakeBarkOnInteract(*idle, *type, std::move(adapter));
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(Workbench, "Workbench") {
    type.Base<Behaviour>().Field("Bark", &Workbench::Bark).Field("BarkId", &Workbench::BarkId);
}
