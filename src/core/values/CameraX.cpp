#include "core/values/CameraX.h"

#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/VirtualCamera.h"

namespace Gravik {

float CameraX::OrthoHeight(const engine::Camera& camera) {
    return 2.0f * camera.orthographicSize;
}

float CameraX::OrthoWidth(const engine::Camera& camera) {
    // The camera's own part of the screen: a split-screen camera's view is narrower.
    return camera.aspect() * OrthoHeight(camera);
}

engine::Bounds CameraX::OrthoBounds(const engine::Camera& camera) {
    engine::Vector3 center = camera.transform().position();
    center.z = 0.0f;
    return engine::Bounds(center, engine::Vector3(OrthoWidth(camera), OrthoHeight(camera), 0.0f));
}

void CameraX::DampTo(engine::Camera& camera, const engine::Vector3& target, engine::Vector3& velocity,
                     float dampTime) {
    // The middle of the main camera's view is measured at the target's depth, so a perspective
    // main camera works as well.
    const engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const float depth = main->WorldToViewportPoint(target).z;
    const engine::Vector3 centre = main->ViewportToWorldPoint(engine::Vector3(0.5f, 0.5f, depth));
    const engine::Vector3 from = camera.transform().position();
    camera.transform().SetPosition(
        engine::Vector3::SmoothDamp(from, from + (target - centre), velocity, dampTime,
                                    std::numeric_limits<float>::infinity(), engine::Time::deltaTime()));
}

void CameraX::ForceUpdateCameraPosition(engine::VirtualCamera& camera) {
    camera.ForceCameraPosition(camera.transform().position());
}

}  // namespace Gravik
