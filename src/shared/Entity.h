#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

// The root of an entity: its id is the root object's instance id, and every object of its
// hierarchy carries an EntityID bound to it. Destroying the root takes every object it ever
// stamped along, even ones moved out of the hierarchy since.
class Entity : public engine::Behaviour {
public:
    engine::Event<> OnDestroyed;

    int32_t ID() const;
    int32_t GetID() const { return ID(); }
    // Stamps the hierarchy (inactive objects included) once; later calls do nothing, so code that
    // needs a new object stamped before its creation runs may call it first.
    void Init();
    bool IsInitialized() const { return init; }

    // Binds a root that has no Entity of its own to the first active Entity below it, so that hits
    // on the root count for that entity. Nothing when there is none.
    static void BindToChildEntity(engine::SceneObject& object);

    void Awake() override;
    void OnDestroy() override;

private:
    bool init = false;
};

}  // namespace Gravik
