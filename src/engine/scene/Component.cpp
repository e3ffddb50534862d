/*
 * Forwards a component's transform, tag, name and lookups to the scene object that owns it, and
 * ends the component's life through that owner. Only the name accessors cope with a missing owner;
 * the other calls need owner_ to be set.
 */
#include "engine/scene/Component.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}

const std::string& Component::name() const {
    return owner_ ? owner_->name() : Object::name();
}
void Component::SetName(std::string name) {
    if (owner_)
        owner_->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

Component* Component::GetComponent(const TypeInfo& type) const {
    return owner_->GetComponent(type);
}
std::vector<Component*> Component::GetComponents(const TypeInfo& type) const {
    return owner_->GetComponents(type);
}

void Component::Free() {
    // The destroy callback runs first, while the component is still attached and can reach its
    // owner; no member may be touched after Detach.
    if (Behaviour* b = AsBehaviour()) b->RunDestroy();
    owner_->Detach(*this);  // deletes this
}

}  // namespace engine

GRAVIK_REFLECT(engine::Object, "Object") {}
GRAVIK_REFLECT(engine::Component, "Component") {
    type.Base<engine::Object>();
}
