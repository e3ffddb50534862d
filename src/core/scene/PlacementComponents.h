#pragma once
#include <cstdint>

#include "core/scene/IOffset.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace Gravik {

// Small components that place their object at fixed points of its life.

// Keeps the world position it had when created, whatever its parents do.
class FixedPosition : public engine::Behaviour {
public:
    engine::Vector3 globalPosition = engine::Vector3::zero();  // recorded when created

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
};

// Keeps the world scale that its local scale gave when created, so scaling a parent does not
// scale it.
class UseGlobalScale : public engine::Behaviour {
public:
    engine::Vector3 globalScale = engine::Vector3::one();  // recorded when created

    void Awake() override;
    void LateUpdate() override;
};

// Each frame, takes the target's world position (plus the offset provider's offset) and/or its
// rotation.
class FollowTransform : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> TargetTransform;
    bool FollowPosition = false;
    bool FollowRotation = false;
    engine::Handle<IOffset> Offset;

    void Follow(engine::Transform* transform, bool position, bool rotation, IOffset* offset);
    void Update() override;
};

// Puts the object at StartPosition at the moment Mode chooses.
class SetStartPosition : public engine::Behaviour {
public:
    GRAVIK_NESTED_ENUM(SetMode, int32_t, (WhenCreated, 0), (FirstFrame, 1), (WhenEnabled, 2), (EachFrame, 3),
                       (LateInFrame, 4), (Manual, 5));
    GRAVIK_NESTED_ENUM(PositionContext, int32_t, (Local, 0), (Global, 1), (Anchored, 2));

    engine::Vector2 StartPosition = engine::Vector2::zero();
    SetMode Mode = SetMode::WhenCreated;
    PositionContext Context = PositionContext::Local;

    // Local: the local position (x, y, 0); Global: the world position (x, y, 0); Anchored: the
    // anchored position of the object's rect transform (a plain transform is left alone, with a
    // log line).
    void SetPosition();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

// On the first frame, moves the object under ParentName (keeping its world position), then
// resets its local position and scale.
class SetParent : public engine::Behaviour {
public:
    bool IsUI = false;  // kept for scene files; never read
    engine::Handle<engine::Transform> ParentName;

    void Start() override;
};

// When created, moves the object to the scene root, keeping its world position.
class Unparent : public engine::Behaviour {
public:
    void Awake() override;
};

// On the first frame, sets the local scale.
class SetScaleOnStart : public engine::Behaviour {
public:
    engine::Vector3 Scale = engine::Vector3::one();

    void Start() override;
};

}  // namespace Gravik
