#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;

GRAVIK_ENUM(MoveDirection, int32_t, (Left, 0), (Up, 1), (Right, 2), (Down, 3));

struct PointerEventData {
    Vector2 position;       // screen pixels, y up
    Vector2 pressPosition;  // where the press began
    SceneObject* pressed = nullptr;
};

// A component that hears the pointer. The event system sends each event to the first component
// of this kind on the hit object or above it.
class PointerHandler : public Behaviour {
public:
    virtual void OnPointerDown(const PointerEventData& e) { (void)e; }
    virtual void OnPointerUp(const PointerEventData& e) { (void)e; }
    virtual void OnPointerEnter(const PointerEventData& e) { (void)e; }
    virtual void OnPointerExit(const PointerEventData& e) { (void)e; }
    virtual void OnPointerClick(const PointerEventData& e) { (void)e; }
    // The pointer moved while pressed on this handler.
    virtual void OnDrag(const PointerEventData& e) { (void)e; }
    // False hands a drag that begins on it to the scroll rect above it (buttons in a list).
    virtual bool HandlesDrag() const { return false; }
};

// One graphic under a point, front-most first.
struct UiRaycastHit {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
};

// The user interface's input for one World: the pointer (raycasts against graphics, down, up,
// enter, exit, click) and the selection with navigation, submit and cancel. Pointer and actions
// are fed in (by the app's input layer, or by tests); each is handled at once.
class EventSystem final : public WorldService {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;

    // The current World's event system (made on first use); null without a World.
    static EventSystem* Current();

    // Graphics under a screen point that take raycasts, front-most first: higher canvas orders
    // first, then later in drawing order. Groups that do not block raycasts let it through.
    std::vector<UiRaycastHit> RaycastAll(Vector2 screen) const;
    bool IsPointerOverGameObject() const;

    // A pointer that moves this many pixels while pressed is dragging.
    float dragThreshold = 10.0f;
    void PointerMove(Vector2 screen);
    void PointerDown(Vector2 screen);
    void PointerUp(Vector2 screen);
    // Press and release at one point.
    void Click(Vector2 screen);
    Vector2 pointerPosition() const { return pointer_.position; }
    // The object whose pointer handler the pointer is over; null over nothing.
    SceneObject* hoveredGameObject() const { return hovered_.get(); }

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    // Selects an object (its Selectable hears OnSelect, the previous one OnDeselect); null clears.
    void SetSelectedGameObject(SceneObject* object);
    void ClearSelection() { SetSelectedGameObject(nullptr); }
    // Selected by the first navigation when nothing is.
    Handle<SceneObject> firstSelectedGameObject;

    // When false, Navigate, Submit and Cancel do nothing.
    bool sendNavigationEvents = true;
    void Navigate(MoveDirection direction);
    void Submit();
    void Cancel();
    // Heard on every Cancel that is sent (the back button listens), except one that closes an open
    // dropdown list, which nothing else hears.
    Event<> cancelled;

private:
    void SetHover(SceneObject* object);
    void SetPressed(SceneObject* object);

    World& world_;
    PointerEventData pointer_;
    Handle<SceneObject> pressed_;  // what pointer_.pressed names, kept safely between calls
    Handle<SceneObject> hovered_;
    Handle<SceneObject> selected_;
    bool down_ = false;
    bool dragging_ = false;
};

}  // namespace engine
