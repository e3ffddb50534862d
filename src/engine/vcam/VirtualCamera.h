#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

class Transform;

// A camera position the game asks for, without a view of its own: the CameraBrain on the main
// camera copies the live virtual camera with the highest priority onto the real one, blending
// when that choice changes. Its state is its own transform's position plus orthographicSize.
class VirtualCamera : public Behaviour {
public:
    ~VirtualCamera() override;

    // What it follows; its position plus followOffset is where this camera heads. A transform
    // with a CameraTargetGroup is followed at the group's centre.
    Handle<Transform> follow;
    Vector3 followOffset = Vector3(0, 0, -10);
    // Seconds to close most of the gap to the follow target (a critically damped spring); 0 jumps.
    float damping = 0.0f;
    // Half the height of the view in world units.
    float orthographicSize = 5.0f;
    // Higher wins among live cameras; on a tie, the one enabled last.
    int32_t priority = 10;

    // Moves it there now, dropping the damping's momentum (the brain does not blend this move).
    void ForceCameraPosition(const Vector3& position);
    // Moves it onto its follow target now, without damping.
    void SnapToTarget();
    // One step of following, over deltaTime seconds (the brain calls it once a frame).
    void UpdateState(float deltaTime);

    // Live (active and enabled) virtual cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& liveCameras();
    // The live camera with the highest priority, or nullptr.
    static VirtualCamera* Highest();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;
    Vector3 velocity_;
};

}  // namespace engine
