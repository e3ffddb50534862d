/*
 * Keeps the enabled cameras in a list and moves each one towards its follow target. Enabling puts
 * a camera at the end of the list, while disabling or destroying it takes it out, so the order of
 * the list settles ties in priority. Both ways of following ask for the same point, then either
 * jump there or spring towards it with a velocity kept between updates.
 */
#include "engine/vcam/VirtualCamera.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <limits>

#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/CameraTargetGroup.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& Live() {
    return WorldList<VirtualCamera>();
}
}  // namespace

// Taken out here as well, so the list holds no dangling pointer if no disable came first.
VirtualCamera::~VirtualCamera() {
    std::erase(Live(), this);
}

void VirtualCamera::OnEnable() {
    // Erasing first keeps a single entry per camera, moved to the end if it is enabled again.
    std::erase(Live(), this);
    Live().push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(Live(), this);
}

const std::vector<VirtualCamera*>& VirtualCamera::liveCameras() {
    return Live();
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : Live()) {
        // With >= the later of two equals wins: priorities 10, 20, 20 pick the third camera.
        if (!best || camera->priority >= best->priority) best = camera;
    }
    return best;
}

void VirtualCamera::ForceCameraPosition(const Vector3& position) {
    transform().SetPosition(position);
    // Velocity left over from before the jump would carry the next damped step away from the new
    // position.
    velocity_ = Vector3();
}

// A target group is brought up to date first, so the camera never trails its members by a frame.
static Vector3 FollowPoint(Transform& target) {
    if (auto* group = target.sceneObject().GetComponent<CameraTargetGroup>()) group->DoUpdate();
    return target.position();
}

void VirtualCamera::SnapToTarget() {
    if (Transform* target = follow.get()) ForceCameraPosition(FollowPoint(*target) + followOffset);
}

void VirtualCamera::UpdateState(float deltaTime) {
    Transform* target = follow.get();
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!target || !(deltaTime > 0.0f)) return;
    const Vector3 goal = FollowPoint(*target) + followOffset;
    if (damping <= 0.0f) {
        ForceCameraPosition(goal);
        return;
    }
    // Infinity means no limit on speed. The call both reads and updates velocity_, so it must
    // persist between steps.
    transform().SetPosition(Vector3::SmoothDamp(transform().position(), goal, velocity_, damping,
                                                std::numeric_limits<float>::infinity(), deltaTime));
}

}  // namespace engine

GRAVIK_REFLECT(engine::VirtualCamera, "VirtualCamera") {
    type.Base<engine::Behaviour>()
        .Field("follow", &engine::VirtualCamera::follow)
        .Field("followOffset", &engine::VirtualCamera::followOffset)
        .Field("damping", &engine::VirtualCamera::damping)
        .Field("orthographicSize", &engine::VirtualCamera::orthographicSize)
        .Field("priority", &engine::VirtualCamera::priority);
}
