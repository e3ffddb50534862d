#pragma once
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

class Camera;

// Sits beside a Camera (the main one) and drives it each LateUpdate from the live virtual camera
// with the highest priority. When that choice changes the view eases from where it was to the new
// camera over blendTime seconds; with no live virtual camera the camera is left where it is.
class CameraBrain : public Behaviour {
public:
    // Seconds of a blend between cameras; 0 cuts.
    float blendTime = 2.0f;
    // Blends run on unscaled time, so a paused game still finishes them.
    bool ignoreTimeScale = false;

    // The camera it follows now (the blend's target while blending), or nullptr.
    VirtualCamera* activeCamera() const { return active_.get(); }
    bool isBlending() const { return blendLeft_ > 0.0f; }

    // Updates the virtual cameras and the Camera now, over deltaTime seconds, instead of waiting
    // for the frame (0 to pick and place without moving the cameras along).
    void ManualUpdate(float deltaTime);
    // Ends any blend and puts the Camera on the active virtual camera now.
    void CutToActive();

    void LateUpdate() override;

private:
    void Apply(Camera& camera, const Vector3& position, float size);

    Handle<VirtualCamera> active_;
    Vector3 fromPosition_;
    float fromSize_ = 5.0f;
    float blendLeft_ = 0.0f;
    bool placed_ = false;  // the Camera has been put on a virtual camera once
};

}  // namespace engine
