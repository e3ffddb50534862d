#include "engine/input/ColliderPointer.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
namespace {

struct PointerState {
    Handle<SceneObject> over;     // under the pointer at the last update
    Handle<SceneObject> pressed;  // the button went down over it and has not come up
};

PointerState& State() {
    static PointerState state;
    return state;
}

template <typename Call>
void Send(SceneObject* object, Call call) {
    if (!object) return;
    for (Behaviour* b : object->GetComponents<Behaviour>()) {
        if (!b->isActiveAndEnabled()) continue;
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
    PointerState& s = State();
    SceneObject* over = ObjectUnderPointer();
    SceneObject* before = s.over.get();
    s.over = Handle<SceneObject>(over);
    if (before && before != over) Send(before, [](Behaviour& b) { b.OnMouseExit(); });

    const Controller& mouse = InputSystem::mouse();
    if (mouse.GetButtonDownById(MouseElement::LeftButton) && over) {
        s.pressed = Handle<SceneObject>(over);
        Send(over, [](Behaviour& b) { b.OnMouseDown(); });
    }
    if (mouse.GetButtonUpById(MouseElement::LeftButton)) {
        SceneObject* pressed = s.pressed.get();
        s.pressed = {};
        Send(pressed, [](Behaviour& b) { b.OnMouseUp(); });
    }
}

void ColliderPointer::Reset() {
    State() = {};
}

}  // namespace engine
