/*
 * Drives the Camera on its object from the highest virtual camera. Each update advances the live
 * virtual cameras, then cuts or blends position and size to the chosen one. A blend keeps its
 * starting pose and the time left between frames.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/base/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

void CameraBrain::LateUpdate() {
    ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::ManualUpdate(float deltaTime) {
    Camera* camera = sceneObject().GetComponent<Camera>();
    if (!camera) return;
    // Copied: following never changes which cameras are live, but a copy keeps that a non-issue.
    const std::vector<VirtualCamera*> live = VirtualCamera::liveCameras();
    // Updates the cameras that are not chosen too, so one that takes over is already up to date.
    for (VirtualCamera* virtualCamera : live) virtualCamera->UpdateState(deltaTime);

    VirtualCamera* best = VirtualCamera::Highest();
    if (!best) {
        // The Camera stays where it is, and the next virtual camera counts as a change.
        active_.Reset();
        blendLeft_ = 0.0f;
        return;
    }
    if (best != active_.get()) {
        // The blend starts from what the Camera shows now, which is mid-blend when one is cut off.
        fromPosition_ = camera->transform().position();
        fromSize_ = camera->orthographicSize;
        // The very first placement cuts, as there is no earlier view to blend from.
        blendLeft_ = placed_ ? blendTime : 0.0f;
        active_ = best;
    } else if (blendLeft_ > 0.0f) {
        blendLeft_ -= deltaTime;
    }

    // Read again each frame, so a blend follows a moving target.
    const Vector3 toPosition = best->transform().position();
    if (blendLeft_ > 0.0f && blendTime > 0.0f) {
        // With blendTime 2 and 0.5 left, the blend is 0.75 through before easing.
        const float t = Mathf::SmoothStep(0.0f, 1.0f, 1.0f - blendLeft_ / blendTime);
        Apply(*camera, Vector3::Lerp(fromPosition_, toPosition, t),
              Mathf::Lerp(fromSize_, best->orthographicSize, t));
    } else {
        blendLeft_ = 0.0f;
        Apply(*camera, toPosition, best->orthographicSize);
    }
}

void CameraBrain::CutToActive() {
    // Ends the blend even when no camera is active.
    blendLeft_ = 0.0f;
    if (VirtualCamera* active = active_.get()) {
        if (Camera* camera = sceneObject().GetComponent<Camera>())
            Apply(*camera, active->transform().position(), active->orthographicSize);
    }
}

void CameraBrain::Apply(Camera& camera, const Vector3& position, float size) {
    camera.transform().SetPosition(position);
    camera.orthographicSize = size;
    placed_ = true;
}

}  // namespace engine

GRAVIK_REFLECT(engine::CameraBrain, "CameraBrain") {
    type.Base<engine::Behaviour>()
        .Field("blendTime", &engine::CameraBrain::blendTime)
        .Field("ignoreTimeScale", &engine::CameraBrain::ignoreTimeScale);
}
