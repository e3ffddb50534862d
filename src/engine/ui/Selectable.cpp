/*
 * Runs the interactive controls of the UI: buttons, toggles, sliders, dropdowns and scroll areas.
 * Selectables enter a shared registry when they awake, and both directional navigation and toggle
 * groups search that list. Pointer, submit and move handlers end in a setter such as SetValue or
 * SetIsOn, which stores the new state, updates the visuals and then raises the event if something
 * changed. Tints work differently: handlers only record flags, and Update picks the colour from
 * them. An open dropdown list is a temporary copy of a template, tracked through handles until
 * Hide destroys it.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

std::vector<Selectable*>& Registry() {
    return WorldList<Selectable>();
}

// Yields the zero vector for an object without a RectTransform, so such a selectable takes part in
// navigation as if it sat at the canvas origin.
Vector2 Center(const Selectable& s) {
    auto* rt = dynamic_cast<const RectTransform*>(&s.transform());
    if (!rt) return Vector2::zero();
    const Rect r = CanvasRectOf(*rt);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Up is +y, matching the canvas rectangles that Center reads.
Vector2 DirectionOf(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Down:
            return {0, -1};
    }
    return Vector2::zero();
}

}  // namespace

const std::vector<Selectable*>& Selectable::All() {
    return Registry();
}
// Registration lasts from Awake to OnDestroy, so disabled selectables stay listed and callers have
// to filter them out. The list holds raw pointers: a subclass overriding either method must call
// this one too, or it is never found or leaves a dangling entry.
void Selectable::Awake() {
    Registry().push_back(this);
}
void Selectable::OnDestroy() {
    std::erase(Registry(), this);
}

// Climbs from this object to the root, and the first enabled CanvasGroup with interactable off
// decides the answer. A group with ignoreParentGroups is still tested itself before it ends the
// climb, so it shields only from the groups above it.
bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        auto* g = t->sceneObject().GetComponent<CanvasGroup>();
        if (g && g->enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

Selectable* Selectable::FindSelectable(MoveDirection direction) const {
    if (navigation.mode == Navigation::Mode::None) return nullptr;
    // Explicit links never fall back to the automatic search: an unset link, or one to a target
    // that can't be used now, gives null and the selection stays put.
    if (navigation.mode == Navigation::Mode::Explicit) {
        const Handle<Selectable>* link = direction == MoveDirection::Up     ? &navigation.selectOnUp
                                         : direction == MoveDirection::Down ? &navigation.selectOnDown
                                         : direction == MoveDirection::Left ? &navigation.selectOnLeft
                                                                            : &navigation.selectOnRight;
        Selectable* target = link->get();
        return target && target->IsInteractable() ? target : nullptr;
    }
    // Automatic: the best lies far along the direction and near, by (along / distance²).
    const Vector2 from = Center(*this), dir = DirectionOf(direction);
    // Candidates must share this object's topmost transform, which keeps navigation from jumping
    // into an unrelated hierarchy.
    const Transform* root = &transform().root();
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (Selectable* s : Registry()) {
        if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None) continue;
        if (&s->transform().root() != root) continue;
        const Vector2 to = Center(*s) - from;
        const float along = Vector2::Dot(dir, to);
        // Drops whatever lies behind or exactly sideways. It also drops a selectable with the same
        // centre, whose squared distance of zero would otherwise be the divisor below.
        if (along <= 0.0f) continue;
        // Moving right, an offset of (50, 0) scores 50 / 2500 = 0.02, while (100, 0) and (50, 50)
        // both score 0.01. Being off to the side thus costs as much here as being twice as far. On
        // a tie the one registered earlier wins, because the comparison is strict.
        const float score = along / to.sqrMagnitude();
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&sceneObject());
}

void Selectable::OnMove(MoveDirection direction) {
    if (Selectable* next = FindSelectable(direction)) next->Select();
}

// A press that begins while not interactable is not recorded, so the pressed tint won't appear if
// the control becomes interactable before release.
void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
}
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}
void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
}
void Selectable::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
}

// Recomputes the tint on every call instead of on state changes, so a CanvasGroup switched off
// higher up shows without any notification. The first matching state wins: a control both pressed
// and hovered gets the pressed colour.
void Selectable::Update() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const EventSystem* es = EventSystem::Current();
    const bool selected = es && es->currentSelectedGameObject() == &sceneObject();
    g->stateTint = !IsInteractable() ? colors.disabled
                   : pressed_        ? colors.pressed
                   : hovered_        ? colors.highlighted
                   : selected        ? colors.selected
                                     : colors.normal;
}

// ---- Button

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) InvokeHeld(onClick);
}
void Button::OnSubmit() {
    InvokeHeld(onClick);
}

// ---- Toggle

void Toggle::SetIsOn(bool on, bool notify) {
    // Done before the early return, so setting the current value again still brings the graphic
    // back in line with it.
    if (Graphic* g = graphic.get()) g->SetEnabled(on);
    if (on == isOn_) return;
    // Stored before anyone is told, so listeners on the other toggles already see this one on. In
    // a group, the others' off events come before this toggle's own on event.
    isOn_ = on;
    if (on)
        if (ToggleGroup* g = group.get()) g->NotifyToggleOn(*this, notify);
    if (notify) InvokeHeld(onValueChanged, on);
}
// Applies the initial state to the graphic, since SetIsOn may never have been called.
void Toggle::Start() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}
// The rule that one toggle stays on is enforced only here, for user input. Code calling
// SetIsOn(false) can still leave the group with none on.
void Toggle::Flip() {
    const ToggleGroup* g = group.get();
    if (isOn_ && g && !g->allowSwitchOff && g->isActiveAndEnabled()) return;
    SetIsOn(!isOn_);
}
void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) Flip();
}
void Toggle::OnSubmit() {
    Flip();
}

// ---- ToggleGroup

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> found;
    for (Selectable* s : Selectable::All())
        if (auto* t = dynamic_cast<Toggle*>(s); t && t->group.get() == this && t->isActiveAndEnabled())
            found.push_back(t);
    return found;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on = Toggles();
    std::erase_if(on, [](const Toggle* t) { return !t->isOn(); });
    return on;
}

// A disabled group enforces nothing. The calls below can't recurse into this method, because
// SetIsOn notifies the group only when turning on.
void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    if (!isActiveAndEnabled()) return;
    for (Toggle* t : Toggles())
        if (t != &on) t->SetIsOn(false, notify);
}

// Ignores allowSwitchOff and works even while the group itself is disabled.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : Toggles()) t->SetIsOn(false, notify);
}

// ---- Slider

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetValue(float v, bool notify) {
    // Sorting the limits first lets minValue be greater than maxValue, as clamping needs its
    // bounds in order.
    v = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, because the limits may have moved and with them the
    // normalized position. It comes before the event, so listeners find the anchors already
    // updated.
    ShowValue();
    if (changed && notify) InvokeHeld(onValueChanged, value_);
}

// Only the x anchors move; the y anchors are kept. At 0.25 the fill spans the left quarter and
// both handle anchors sit at 0.25.
void Slider::ShowValue() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->SetAnchorMin({0.0f, fill->anchorMin().y});
        fill->SetAnchorMax({n, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->SetAnchorMin({n, handle->anchorMin().y});
        handle->SetAnchorMax({n, handle->anchorMax().y});
    }
}

void Slider::OnMove(MoveDirection direction) {
    // Left and right adjust the value only while interactable; otherwise they move the selection,
    // as up and down do.
    if (direction == MoveDirection::Up || direction == MoveDirection::Down || !IsInteractable()) {
        Selectable::OnMove(direction);
        return;
    }
    // A range of 0 to 5 steps by 0.5. Passing either end is harmless, since SetValue clamps.
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value_ + (direction == MoveDirection::Right ? step : -step));
}

void Slider::SetFromPointer(Vector2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    // The canvas is reached through a Graphic, so a slider that has none ignores the pointer.
    Graphic* any = sceneObject().GetComponentInChildren<Graphic>();
    Canvas* canvas = any ? any->canvas() : nullptr;
    if (!rt || !canvas || !IsInteractable()) return;
    const Rect r = CanvasRectOf(*rt);
    const Vector2 p = canvas->ScreenToCanvas(screen);
    // With the left edge at 100 and a width of 200, a pointer at x = 150 gives 0.25. Dragging past
    // an end holds the value there.
    if (r.width > 0.0f) SetNormalizedValue(Mathf::Clamp01((p.x - r.x) / r.width));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base call records the press for the tint; the value then jumps to the pointer without
    // waiting for a drag.
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}
void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e.position);
}

// ---- Dropdown

void Dropdown::SetValue(int v, bool notify) {
    const int n = static_cast<int>(options.size());
    // The empty case is split off because std::clamp is undefined when its upper bound, here -1,
    // is below the lower one.
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    const bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) InvokeHeld(onValueChanged, value_);
}

// Needs calling after editing options directly. The bounds check covers a list that has become
// shorter than the stored value.
void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get())
        caption->SetText(value_ < static_cast<int>(options.size()) ? options[value_] : std::string());
}

void Dropdown::OnMove(MoveDirection direction) {
    if (listTemplate || direction == MoveDirection::Up || direction == MoveDirection::Down ||
        !IsInteractable()) {
        Selectable::OnMove(direction);
        return;
    }
    // Stops at the ends through the clamp in SetValue, unlike submit, which wraps.
    SetValue(value_ + (direction == MoveDirection::Right ? 1 : -1));
}

void Dropdown::OnSubmit() {
    if (listTemplate) {
        if (IsExpanded())
            Hide();
        else
            Show();
        return;
    }
    // With three options and value 2, (2 + 1) % 3 goes back to 0. The emptiness check avoids a
    // modulo by zero.
    if (!options.empty()) SetValue((value_ + 1) % static_cast<int>(options.size()));
}
void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) OnSubmit();
}

std::vector<Toggle*> Dropdown::Items() const {
    std::vector<Toggle*> out;
    if (!list_) return out;
    for (const auto& h : items_)
        if (Toggle* t = h.get()) out.push_back(t);
    return out;
}

void Dropdown::Show() {
    RectTransform* tpl = listTemplate.get();
    Toggle* original = item.get();
    if (IsExpanded() || !tpl || options.empty() || !isActiveAndEnabled()) return;
    if (!original) {
        Log::Error(Format("UI: the dropdown '{0}' has a list template but no item in it", name()), this);
        return;
    }
    // Where the item sits below the template, as child indices, to find it in the copy.
    std::vector<int> path;
    // Climbing from the item yields indices bottom-up, so each goes in at the front. An item that
    // is the second child of the template's first child gives {0, 1}.
    for (const Transform* t = &original->transform(); t && t != tpl; t = t->parent())
        path.insert(path.begin(), t->GetSiblingIndex());
    SceneObject* list = Instantiate(tpl->sceneObject(), tpl->parent());
    list->SetName("Dropdown List");
    Transform* at = &list->transform();
    for (int i : path) at = at ? at->GetChild(i) : nullptr;
    Toggle* first = at ? at->sceneObject().GetComponent<Toggle>() : nullptr;
    // Reached when the path leads to no Toggle in the copy. list_ is not set yet, so the dropdown
    // still counts as closed.
    if (!first) {
        Log::Error(Format("UI: the item of dropdown '{0}' is not inside its list template", name()), this);
        Object::Destroy(list);
        return;
    }
    list_ = list;
    items_.clear();
    Transform* row = first->transform().parent();
    // A layout group on the rows' parent places them itself; manual offsets are used only without
    // one.
    const bool laidOut = row && row->sceneObject().GetComponent<LayoutGroup>();
    auto* firstRect = dynamic_cast<RectTransform*>(&first->transform());
    // Every copy before any is changed, so none carries another's label or marker.
    std::vector<Toggle*> made{first};
    for (size_t i = 1; i < options.size(); ++i) made.push_back(Instantiate(*first, row));
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        Toggle* t = made[static_cast<size_t>(i)];
        if (!t) continue;
        SceneObject& o = t->sceneObject();
        o.SetName(Format("Item {0}: {1}", i, options[i]));
        // Each row sits i heights below the first: with the first at y = -10 and a height of 30,
        // row 2 lands at -70.
        if (auto* r = dynamic_cast<RectTransform*>(&o.transform()); r && firstRect && !laidOut && i > 0)
            r->SetAnchoredPosition(firstRect->anchoredPosition() - Vector2(0, firstRect->size().y * i));
        if (Text* label = o.GetComponentInChildren<Text>(true)) label->SetText(options[i]);
        // Silent, and before the listener below is attached, so preparing the rows can't count as
        // a choice.
        t->SetIsOn(i == value_, false);
        auto* marker = o.AddComponent<DropdownItem>();
        marker->dropdown = this;
        marker->index = i;
        // Captures a handle instead of the raw pointer, so a row that outlives its dropdown does
        // nothing.
        t->onValueChanged.Add([self = Handle<Dropdown>(this), i](bool) {
            if (Dropdown* d = self.get()) d->Choose(i);
        });
        items_.emplace_back(t);
    }
    // Shown only once the rows are labelled, placed and marked.
    list->SetActive(true);
    if (EventSystem* events = EventSystem::Current())
        events->SetSelectedGameObject(&items_[std::min<size_t>(value_, items_.size() - 1)]->sceneObject());
}

void Dropdown::Hide() {
    SceneObject* list = list_.get();
    if (!list) return;
    // Cleared before the rest, so IsExpanded is already false and a nested Hide returns at once.
    list_ = {};
    items_.clear();
    EventSystem* events = EventSystem::Current();
    // Must be worked out before the list is destroyed, as it walks the list's transforms.
    const bool selectedInList = events && events->currentSelectedGameObject() &&
                                events->currentSelectedGameObject()->transform().IsChildOf(list->transform());
    Object::Destroy(list);
    // Hands the selection back so navigation continues from the dropdown. OnDisable also calls
    // Hide, and then the dropdown must not be selected.
    if (selectedInList && isActiveAndEnabled()) events->SetSelectedGameObject(&sceneObject());
}

void Dropdown::Choose(int index) {
    if (!IsExpanded()) return;
    // Closing first means onValueChanged listeners see the dropdown already collapsed.
    Hide();
    SetValue(index);
}

// ---- ScrollRect

Vector2 ScrollRect::Overflow() const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewport ? viewport.get() : dynamic_cast<const RectTransform*>(&transform());
    if (!c || !v) return Vector2::zero();
    return Vector2(std::max(0.0f, c->size().x - v->size().x), std::max(0.0f, c->size().y - v->size().y));
}

// The content is anchored at the viewport's top-left: x runs 0..-overflow, y 0..+overflow.
Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.get();
    const Vector2 o = Overflow();
    if (!c) return Vector2::zero();
    const Vector2 a = c->anchoredPosition();
    // With an overflow of (200, 300) and the content at (-50, 75), the result is (0.25, 0.75). An
    // axis without overflow reports its left or top end, which also avoids dividing by zero.
    return {o.x > 0 ? Mathf::Clamp01(-a.x / o.x) : 0.0f, o.y > 0 ? Mathf::Clamp01(1.0f - a.y / o.y) : 1.0f};
}

// Inverse of normalizedPosition: y = 1 puts the content at offset 0, its top. A disabled axis
// keeps its present offset.
void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 o = Overflow();
    Vector2 a = c->anchoredPosition();
    if (horizontal) a.x = -Mathf::Clamp01(n.x) * o.x;
    if (vertical) a.y = (1.0f - Mathf::Clamp01(n.y)) * o.y;
    c->SetAnchoredPosition(a);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    // Converting both points before subtracting gives a distance in canvas units, which is what
    // Scroll expects.
    const Vector2 delta = canvas ? canvas->ScreenToCanvas(e.position) - canvas->ScreenToCanvas(dragFrom_)
                                 : e.position - dragFrom_;
    // Each drag event moves by the step since the last one, starting from the point OnPointerDown
    // stored. Overshoot past an edge isn't remembered, so reversing the drag moves the content
    // immediately.
    dragFrom_ = e.position;
    Scroll(delta);
}

void ScrollRect::Scroll(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 o = Overflow();
    Vector2 a = c->anchoredPosition();
    // With an overflow of 200 and the content at -190, a delta of -30 stops at -200. Zero overflow
    // pins the axis at 0.
    if (horizontal) a.x = Mathf::Clamp(a.x + delta.x, -o.x, 0.0f);
    if (vertical) a.y = Mathf::Clamp(a.y + delta.y, 0.0f, o.y);
    c->SetAnchoredPosition(a);
}

}  // namespace engine

// Only members named in a Field call are registered, so a new public member needs its own line
// here.
GRAVIK_REFLECT(engine::Selectable, "Selectable") {
    type.Base<engine::Behaviour>()
        .Field("interactable", &engine::Selectable::interactable)
        .Field("targetGraphic", &engine::Selectable::targetGraphic);
}
GRAVIK_REFLECT(engine::Button, "Button") {
    type.Base<engine::Selectable>();
}
GRAVIK_REFLECT(engine::Toggle, "Toggle") {
    type.Base<engine::Selectable>()
        .Field("graphic", &engine::Toggle::graphic)
        .Field("group", &engine::Toggle::group);
}
GRAVIK_REFLECT(engine::ToggleGroup, "ToggleGroup") {
    type.Base<engine::Behaviour>().Field("allowSwitchOff", &engine::ToggleGroup::allowSwitchOff);
}
// Registers the limits but not the current value, which is private and changes through SetValue.
GRAVIK_REFLECT(engine::Slider, "Slider") {
    type.Base<engine::Selectable>()
        .Field("minValue", &engine::Slider::minValue)
        .Field("maxValue", &engine::Slider::maxValue)
        .Field("wholeNumbers", &engine::Slider::wholeNumbers);
}
GRAVIK_REFLECT(engine::DropdownItem, "DropdownItem") {
    type.Base<engine::Behaviour>();
}
GRAVIK_REFLECT(engine::Dropdown, "Dropdown") {
    type.Base<engine::Selectable>()
        .Field("captionText", &engine::Dropdown::captionText)
        .Field("listTemplate", &engine::Dropdown::listTemplate)
        .Field("item", &engine::Dropdown::item);
}
GRAVIK_REFLECT(engine::ScrollRect, "ScrollRect") {
    type.Base<engine::Behaviour>()
        .Field("content", &engine::ScrollRect::content)
        .Field("horizontal", &engine::ScrollRect::horizontal)
        .Field("vertical", &engine::ScrollRect::vertical);
}
