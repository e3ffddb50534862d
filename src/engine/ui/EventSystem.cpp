/*
 * Turns fed-in pointer positions and navigation actions into calls on user-interface components. A
 * point is raycast against the canvases' graphics, the front hit is resolved to the nearest
 * enabled pointer handler at or above it, and that handler hears the event. PointerDown and
 * PointerUp both run PointerMove first, so hover and drag state are current before a press starts
 * or ends. Press, hover and selection are kept in handles between calls, and handlers are checked
 * again after callbacks that may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Views.h"

namespace engine {

namespace {

// Callbacks run inside a FreeHold, so what one destroys stays readable until the call ends: a
// destroyed object or handler takes no more events.
bool Live(const Object* object) {
    return object && !object->IsDestroyed();
}

// Walks up from the object to the first handler that is live and enabled. Where the handler found
// on an object is disabled, the search goes on to the parent, not to another component of the same
// object.
PointerHandler* HandlerOf(SceneObject* object) {
    if (!Live(object)) return nullptr;
    for (SceneObject* o = object; o;
         o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr)
        if (auto* h = o->GetComponent<PointerHandler>(); Live(h) && h->isActiveAndEnabled()) return h;
    return nullptr;
}

SceneObject* ObjectOf(PointerHandler* h) {
    return h ? &h->sceneObject() : nullptr;
}

// Open dropdown lists close on a press that is neither in the list nor on the dropdown (whose
// click closes it).
void CloseDropdownsOutside(SceneObject* hit) {
    // Loops over a copy, so the loop stays valid should Hide change the list of selectables.
    for (Selectable* s : std::vector<Selectable*>(Selectable::All())) {
        auto* d = dynamic_cast<Dropdown*>(s);
        if (!d || !d->IsExpanded()) continue;
        const bool inside = hit && (hit->transform().IsChildOf(d->list()->transform()) ||
                                    hit->transform().IsChildOf(d->transform()));
        if (!inside) d->Hide();
    }
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    return w ? &w->Service<EventSystem>() : nullptr;
}

std::vector<UiRaycastHit> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<UiRaycastHit> hits;
    std::vector<Canvas*> canvases = Canvas::AllInDrawOrder();
    // Both loops run backwards because canvases and entries come in drawing order, and the last
    // drawn is in front.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const Vector2 p = (*c)->ScreenToCanvas(screen);
        const std::vector<Canvas::Entry> entries = (*c)->CollectGraphics();
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            // The interactable flag is not looked at here: a graphic in a non-interactable group
            // is still hit and still covers what lies behind it.
            if (!e->graphic->raycastTarget || !e->blocksRaycasts) continue;
            const Rect r = e->graphic->CanvasRect();
            if (p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax())
                hits.push_back({e->graphic, &e->graphic->sceneObject(), *c});
        }
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject() const {
    return !RaycastAll(pointer_.position).empty();
}

void EventSystem::SetHover(SceneObject* object) {
    if (hovered_.get() == object) return;
    // Exit goes out while hovered_ still names the old object, and enter after it names the new
    // one, so hoveredGameObject() matches the event being handled.
    if (PointerHandler* old = HandlerOf(hovered_.get())) old->OnPointerExit(pointer_);
    hovered_ = Handle<SceneObject>(object);
    if (PointerHandler* now = HandlerOf(object)) now->OnPointerEnter(pointer_);
}

void EventSystem::SetPressed(SceneObject* object) {
    pressed_ = Handle<SceneObject>(object);
    pointer_.pressed = object;
}

void EventSystem::PointerMove(Vector2 screen) {
    const FreeHold hold;
    // The press is kept as a handle between calls: what it named may have gone since.
    pointer_.pressed = pressed_.get();
    pointer_.position = screen;
    const std::vector<UiRaycastHit> hits = RaycastAll(screen);
    // Hover follows the handler's object, not the graphic, so moving between two graphics under
    // one button sends no exit or enter.
    SetHover(ObjectOf(HandlerOf(hits.empty() ? nullptr : hits.front().object)));
    if (!down_) return;
    PointerHandler* h = HandlerOf(pointer_.pressed);
    // An offset of (6, 8) has magnitude 10 and so starts a drag at the default threshold. The
    // threshold only decides the handover to a scroll rect: OnDrag below is sent for shorter moves
    // too.
    if (h && !dragging_ && (screen - pointer_.pressPosition).magnitude() >= dragThreshold) {
        dragging_ = true;
        ScrollRect* scroll = h->HandlesDrag() ? nullptr : h->sceneObject().GetComponentInParent<ScrollRect>();
        if (scroll && scroll->isActiveAndEnabled()) {
            // The press ends for what it began on (no click), and the scroll rect takes the drag
            // from where the press was.
            h->OnPointerUp(pointer_);
            if (!Live(scroll)) return;
            SetPressed(&scroll->sceneObject());
            PointerEventData start = pointer_;
            start.position = pointer_.pressPosition;
            scroll->OnPointerDown(start);
            h = scroll;
        }
    }
    if (Live(h)) h->OnDrag(pointer_);
}

void EventSystem::PointerDown(Vector2 screen) {
    const FreeHold hold;
    PointerMove(screen);
    down_ = true;
    dragging_ = false;
    pointer_.pressPosition = screen;
    const std::vector<UiRaycastHit> hits = RaycastAll(screen);
    CloseDropdownsOutside(hits.empty() ? nullptr : hits.front().object);
    PointerHandler* h = HandlerOf(hits.empty() ? nullptr : hits.front().object);
    SetPressed(ObjectOf(h));
    // Pressing selects what can be selected, and pressing empty space clears the selection.
    auto* selectable = dynamic_cast<Selectable*>(h);
    // Selection changes before OnPointerDown, and its callbacks may destroy the handler, hence the
    // check on the next line.
    SetSelectedGameObject(selectable && selectable->IsInteractable() ? &selectable->sceneObject() : nullptr);
    if (Live(h)) h->OnPointerDown(pointer_);
}

void EventSystem::PointerUp(Vector2 screen) {
    const FreeHold hold;
    PointerMove(screen);
    if (!down_) return;
    down_ = false;
    const Handle<SceneObject> pressed = pressed_;
    // Cleared before the callbacks, so OnPointerUp and OnPointerClick see a null pressed object;
    // the local handle still finds the handler.
    SetPressed(nullptr);
    PointerHandler* h = HandlerOf(pressed.get());
    if (!h) return;
    h->OnPointerUp(pointer_);
    if (!Live(h)) return;
    // Raycasts again after OnPointerUp, since that callback may have moved or hidden what was
    // under the pointer.
    const std::vector<UiRaycastHit> hits = RaycastAll(screen);
    // A click needs the release over the handler the press began on.
    if (!hits.empty() && HandlerOf(hits.front().object) == h) h->OnPointerClick(pointer_);
}

void EventSystem::Click(Vector2 screen) {
    const FreeHold hold;
    PointerDown(screen);
    PointerUp(screen);
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (selected_.get() == object) return;
    const FreeHold hold;
    Handle<SceneObject> previous = selected_;
    // The new selection is stored before either callback, so code in OnDeselect already reads it
    // as current.
    selected_ = Handle<SceneObject>(object);
    if (Live(previous.get()))
        if (auto* s = previous->GetComponent<Selectable>(); Live(s)) s->OnDeselect();
    if (Live(object))
        if (auto* s = object->GetComponent<Selectable>(); Live(s)) s->OnSelect();
}

void EventSystem::Navigate(MoveDirection direction) {
    const FreeHold hold;
    if (!sendNavigationEvents) return;
    Selectable* current = selected_ ? selected_->GetComponent<Selectable>() : nullptr;
    if (!current || !current->isActiveAndEnabled()) {
        // With no usable selection the move is spent on choosing the first object and is not
        // applied to it.
        if (firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
        return;
    }
    current->OnMove(direction);
}

void EventSystem::Submit() {
    const FreeHold hold;
    if (!sendNavigationEvents || !selected_) return;
    if (auto* s = selected_->GetComponent<Selectable>(); s && s->IsInteractable()) s->OnSubmit();
}

void EventSystem::Cancel() {
    const FreeHold hold;
    if (!sendNavigationEvents) return;
    if (selected_)
        if (auto* item = selected_->GetComponent<DropdownItem>())
            if (Dropdown* d = item->dropdown.get(); d && d->IsExpanded()) {
                d->Hide();
                return;
            }
    cancelled.Invoke();
    if (Views* views = world_.FindService<Views>()) views->ExecuteBackButton();
}

}  // namespace engine
