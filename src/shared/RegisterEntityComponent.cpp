/*
 * Ties scene-chosen components to an entity in EntityManager for as long as this object lives.
 * Awake settles one id, registers the listed components under it and notes each non-null one with
 * its type; OnDestroy walks those notes to take the entries out again. The second class does the
 * same with a name per entry.
 */
#include "shared/RegisterEntityComponent.h"

#include "engine/reflect/Reflect.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

std::optional<int32_t> CustomId(bool use, float id) {
    // No value leaves the choice to GetIDIfNull, which may add an EntityID to the object; a given
    // id is returned at once and adds none.
    if (!use) return std::nullopt;
    return static_cast<int32_t>(id);
}

}  // namespace

// The id is resolved once, from this component's own object, so that unregistering uses the
// same one even when the object's EntityID is already gone.
void RegisterEntityComponent::Awake() {
    registeredId = EntityManager::GetIDIfNull(*this, CustomId(UseCustomEntityId, CustomEntityId));
    for (const Handle<Component>& entry : Components) {
        Component* component = entry.get();
        EntityManager::Register(*this, component, registeredId);
        // The type is noted now because it is half of the registry key, and the component may be
        // gone by OnDestroy. Null entries were already reported by Register.
        if (component) types.emplace_back(TypeRegistry::OfObject(*component), component);
    }
}

void RegisterEntityComponent::OnDestroy() {
    // Without a resolved id Awake registered nothing, so there is nothing to undo.
    if (!registeredId) return;
    for (const auto& [type, component] : types)
        if (type) EntityManager::UnregisterOwn(*registeredId, *type, component.get());
}

void RegisterEntityComponentAs::Awake() {
    registeredId = EntityManager::GetIDIfNull(*this, CustomId(UseCustomEntityId, CustomEntityId));
    for (const Entry& entry : ComponentEntry) {
        Component* component = entry.Component.get();
        // The name is passed even when empty, so such an entry goes under ToNameId(id, "") and not
        // under the plain id.
        EntityManager::Register(*this, component, registeredId, entry.Name);
        if (component) types.push_back({TypeRegistry::OfObject(*component), component, entry.Name});
    }
}

void RegisterEntityComponentAs::OnDestroy() {
    if (!registeredId) return;
    for (const auto& [type, component, name] : types)
        if (type) EntityManager::UnregisterOwn(*registeredId, *type, component.get(), name);
}

}  // namespace Gravik

GRAVIK_REFLECT(RegisterEntityComponent, "RegisterEntityComponent") {
    type.Base<engine::Behaviour>()
        .Field("UseCustomEntityId", &RegisterEntityComponent::UseCustomEntityId)
        .Field("CustomEntityId", &RegisterEntityComponent::CustomEntityId)
        .Field("Components", &RegisterEntityComponent::Components);
}

GRAVIK_REFLECT(RegisterEntityComponentAs::Entry, "RegisterEntityComponentAs.Entry") {
    type.Field("Component", &RegisterEntityComponentAs::Entry::Component)
        .Field("Name", &RegisterEntityComponentAs::Entry::Name);
}

GRAVIK_REFLECT(RegisterEntityComponentAs, "RegisterEntityComponentAs") {
    type.Base<engine::Behaviour>()
        .Field("UseCustomEntityId", &RegisterEntityComponentAs::UseCustomEntityId)
        .Field("CustomEntityId", &RegisterEntityComponentAs::CustomEntityId)
        .Field("ComponentEntry", &RegisterEntityComponentAs::ComponentEntry);
}
