/*
 * Turns an object about z towards a remembered aim. The two LookAt calls store a mode with either
 * a target handle or a fixed point. Both they and Update go through Step, which passes the aim and
 * a speed to TransformX. Until one of them is called the mode is None and Step does nothing.
 */
#include "fx/LookAt2D.h"

#include <limits>

#include "core/scene/TransformX.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"

namespace Gravik {

void LookAt2D::Awake() {
    // Zero and negative speeds become 1 here; later writes to Speed are not checked.
    if (Speed <= 0.0f) Speed = 1.0f;
    EntityManager::Register<LookAt2D>(this);
}

void LookAt2D::OnDestroy() {
    EntityManager::Unregister<LookAt2D>(this);
}

void LookAt2D::LookAtTarget(engine::Transform& t) {
    mode_ = Mode::Target;
    target_ = &t;
    Step();
}

void LookAt2D::LookAtPosition(const engine::Vector3& p) {
    mode_ = Mode::Position;
    point_ = p;
    Step();
}

void LookAt2D::Update() {
    Step();
}

void LookAt2D::Step() {
    const float speed = Instant ? std::numeric_limits<float>::max() : Speed;
    if (mode_ == Mode::Target) {
        // While the handle is empty the rotation stays as it is, and the mode remains Target.
        if (engine::Transform* t = target_.get()) TransformX::LookAt2D(transform(), t->position(), speed);
    } else if (mode_ == Mode::Position) {
        TransformX::LookAt2D(transform(), point_, speed);
    }
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(LookAt2D, "LookAt2D") {
    type.Base<engine::Behaviour>()
        .Interface<IDestroyOnDie>()
        .Field("Speed", &LookAt2D::Speed)
        .Field("Instant", &LookAt2D::Instant);
}
