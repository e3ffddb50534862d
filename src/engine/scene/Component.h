#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Object.h"

namespace engine {

class Behaviour;
class SceneObject;
class Transform;

// A part of a scene object. Components are created by SceneObject::AddComponent, owned by their
// object, and destroyed with it or on their own through Object::Destroy.
class Component : public Object {
public:
    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    const std::string& name() const override;
    void SetName(std::string name) override;

    // The same lookups as on the scene object.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    Component* GetComponent(const TypeInfo& type) const;
    std::vector<Component*> GetComponents(const TypeInfo& type) const;

    // This component as a behaviour, when it is one (saves a cast on every lifecycle walk).
    virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    Component() = default;
    void Free() override;

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
};

}  // namespace engine

// The lookups above are defined once SceneObject is complete.
#include "engine/scene/SceneObject.h"
