#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <limits>

#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& Live() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
}  // namespace

VirtualCamera::~VirtualCamera() {
    std::erase(Live(), this);
}

void VirtualCamera::OnEnable() {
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
        if (!best || camera->priority >= best->priority) best = camera;
    }
    return best;
}

void VirtualCamera::ForceCameraPosition(const Vector3& position) {
    transform().SetPosition(position);
    velocity_ = Vector3();
}

void VirtualCamera::SnapToTarget() {
    if (Transform* target = follow.get()) ForceCameraPosition(target->position() + followOffset);
}

void VirtualCamera::UpdateState(float deltaTime) {
    Transform* target = follow.get();
    if (!target || !(deltaTime > 0.0f)) return;
    const Vector3 goal = target->position() + followOffset;
    if (damping <= 0.0f) {
        ForceCameraPosition(goal);
        return;
    }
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
