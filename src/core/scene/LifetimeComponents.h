#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik {

// Small components that hide, thin out or destroy objects at fixed points of their life.

// Deactivates its object on the first frame.
class SetActiveFalseOnStart : public engine::Behaviour {
public:
    void Start() override;
};

// On the first frame, deactivates each of Objects with chance 0.4 (a draw from 0 to 1 above 0.6).
class ActivateRandomly : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::SceneObject>> Objects;

    void Start() override;
};

// Destroys its object each time it is enabled.
class DestroyOnEnabled : public engine::Behaviour {
public:
    void OnEnable() override;
};

// Destroys its object `Delay` seconds of game time after its first frame.
class DestroyOnStart : public engine::Behaviour {
public:
    float Delay = 0.0f;

    void Start() override;
};

// Destroys ObjectToDestroy once its own renderer is seen by no camera. Visibility comes from the
// renderer, so this fires only where something reports it.
class DestroyWhenBecomeInvisible : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> ObjectToDestroy;

    void OnBecameInvisible() override;
};

}  // namespace Gravik
