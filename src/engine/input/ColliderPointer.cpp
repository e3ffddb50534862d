#include "engine/input/ColliderPointer.h"

#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct PointerState {
    Handle<SceneObject> over;     // under the pointer at the last update
    Handle<SceneObject> pressed;  // the button went down over it and has not come up
};

PointerState& State() {
    return WorldState<PointerState>();
}

// To the object's behaviours as they stand when the call begins, skipping those that a callback
// before them destroyed, disabled or took away.
template <typename Call>
void Send(const Handle<SceneObject>& object, Call call) {
    if (!object) return;
    std::vector<Handle<Behaviour>> receivers;
    for (Behaviour* b : object->GetComponents<Behaviour>()) receivers.emplace_back(b);
    for (const Handle<Behaviour>& h : receivers) {
        Behaviour* b = h.get();
        if (!b || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        try {
            call(*b);
        } catch (const std::exception& e) {
            Log::Exception(e, b);
        }
    }
}

SceneObject* ObjectUnderPointer() {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Vector3 world = camera->ScreenToWorldPoint(Input::mousePosition());
    Collider2D* hit = Physics2D::OverlapPoint({world.x, world.y});
    return hit ? &hit->sceneObject() : nullptr;
}

}  // namespace

void ColliderPointer::Update() {
    // A callback may destroy its object or another at once; what it frees waits for the end.
    const FreeHold hold;
    PointerState& s = State();
    const Handle<SceneObject> over(ObjectUnderPointer());
    const Handle<SceneObject> before = s.over;
    s.over = over;
    if (before && before != over) Send(before, [](Behaviour& b) { b.OnMouseExit(); });

    const Controller& mouse = InputSystem::mouse();
    if (mouse.GetButtonDownById(MouseElement::LeftButton) && over && !over->IsDestroyed()) {
        s.pressed = over;
        Send(over, [](Behaviour& b) { b.OnMouseDown(); });
    }
    if (mouse.GetButtonUpById(MouseElement::LeftButton)) {
        const Handle<SceneObject> pressed = s.pressed;
        s.pressed = {};
        Send(pressed, [](Behaviour& b) { b.OnMouseUp(); });
    }
}

void ColliderPointer::Reset() {
    State() = {};
}

}  // namespace engine
