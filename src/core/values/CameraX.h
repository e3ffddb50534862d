#pragma once
#include "engine/base/Bounds.h"
#include "engine/base/Vector3.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

namespace Gravik {

// Sizes and moves of a camera that the camera, fog and interface code share.
struct CameraX {
    // The full height of an orthographic view in world units.
    static float OrthoHeight(const engine::Camera& camera);
    // The full width, from the camera's aspect (its viewport's part of the screen).
    static float OrthoWidth(const engine::Camera& camera);
    // The view's rectangle at z = 0, centred under the camera.
    static engine::Bounds OrthoBounds(const engine::Camera& camera);
    // One smoothing step of the camera towards where `target` sits in the middle of the main
    // camera's view; velocity carries the momentum between calls. Without a main camera, nothing.
    static void DampTo(engine::Camera& camera, const engine::Vector3& target, engine::Vector3& velocity,
                       float dampTime);
    // Makes a virtual camera take its object's current place at once, without damping momentum.
    static void ForceUpdateCameraPosition(engine::VirtualCamera& camera);
};

}  // namespace Gravik
