#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/collections/ContainerType.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Gravik {

// Places copies of its templates when it is created, at once or after a delay of game time, and
// tells each copy's IPlacementListener parts the placement's identity.
class InstantiateOnAwake : public engine::Behaviour {
public:
    // Skip a template when an object of the copy's name is already there (see Instantiate).
    bool Persistent = false;
    float Delay = 0.0f;
    // The copies' parent; none puts them at the scene root.
    engine::Handle<engine::Transform> Parent;
    // Use the container of `Container` as the parent instead.
    bool ParentToContainer = false;
    ContainerType Container = ContainerType::Towers;
    bool AtPosition = false;  // kept for scene files; never read
    // When set, the copies go to its world position.
    engine::Handle<engine::Transform> PositionTransform;
    engine::Vector3 Position = engine::Vector3::zero();
    bool PositionIsLocal = false;
    std::vector<engine::Handle<engine::SceneObject>> Templates;

    void Awake() override { Initialize(); }

    // The identity of a placed copy: its scene, its name and where it stands, in hundredths of a
    // unit ("Level1.1Scene/GoldKey@950,850"), with "#n" after the n-th earlier template of the
    // same name in one list. So it holds across runs and reloads, and a level written again keeps
    // it while the placement does not move.
    static std::string PlacementId(const engine::SceneObject& copy, std::size_t repeat);

protected:
    // The creation step; subclasses may fill Templates first and then run this one.
    virtual void Initialize();
    // Places every template, in order.
    void Instantiate();
};

}  // namespace Gravik
