#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> all;
    return all;
}

Vector2 Center(const Selectable& s) {
    auto* rt = dynamic_cast<const RectTransform*>(&s.transform());
    if (!rt) return Vector2::zero();
    const Rect r = CanvasRectOf(*rt);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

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
void Selectable::Awake() {
    Registry().push_back(this);
}
void Selectable::OnDestroy() {
    std::erase(Registry(), this);
}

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
    const Transform* root = &transform().root();
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (Selectable* s : Registry()) {
        if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None) continue;
        if (&s->transform().root() != root) continue;
        const Vector2 to = Center(*s) - from;
        const float along = Vector2::Dot(dir, to);
        if (along <= 0.0f) continue;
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
    if (IsInteractable()) onClick.Invoke();
}
void Button::OnSubmit() {
    onClick.Invoke();
}

// ---- Toggle

void Toggle::SetIsOn(bool on, bool notify) {
    if (Graphic* g = graphic.get()) g->SetEnabled(on);
    if (on == isOn_) return;
    isOn_ = on;
    if (notify) onValueChanged.Invoke(on);
}
void Toggle::Start() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}
void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}
void Toggle::OnSubmit() {
    SetIsOn(!isOn_);
}

// ---- Slider

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetValue(float v, bool notify) {
    v = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    ShowValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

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
    if (direction == MoveDirection::Up || direction == MoveDirection::Down || !IsInteractable()) {
        Selectable::OnMove(direction);
        return;
    }
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value_ + (direction == MoveDirection::Right ? step : -step));
}

void Slider::SetFromPointer(Vector2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    Graphic* any = sceneObject().GetComponentInChildren<Graphic>();
    Canvas* canvas = any ? any->canvas() : nullptr;
    if (!rt || !canvas || !IsInteractable()) return;
    const Rect r = CanvasRectOf(*rt);
    const Vector2 p = canvas->ScreenToCanvas(screen);
    if (r.width > 0.0f) SetNormalizedValue(Mathf::Clamp01((p.x - r.x) / r.width));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}
void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e.position);
}

// ---- Dropdown

void Dropdown::SetValue(int v, bool notify) {
    const int n = static_cast<int>(options.size());
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    const bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get())
        caption->SetText(value_ < static_cast<int>(options.size()) ? options[value_] : std::string());
}

void Dropdown::OnMove(MoveDirection direction) {
    if (direction == MoveDirection::Up || direction == MoveDirection::Down || !IsInteractable()) {
        Selectable::OnMove(direction);
        return;
    }
    SetValue(value_ + (direction == MoveDirection::Right ? 1 : -1));
}

void Dropdown::OnSubmit() {
    if (!options.empty()) SetValue((value_ + 1) % static_cast<int>(options.size()));
}
void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) OnSubmit();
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
    return {o.x > 0 ? Mathf::Clamp01(-a.x / o.x) : 0.0f, o.y > 0 ? Mathf::Clamp01(1.0f - a.y / o.y) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 o = Overflow();
    Vector2 a = c->anchoredPosition();
    if (horizontal) a.x = -Mathf::Clamp01(n.x) * o.x;
    if (vertical) a.y = (1.0f - Mathf::Clamp01(n.y)) * o.y;
    c->SetAnchoredPosition(a);
}

void ScrollRect::Scroll(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 o = Overflow();
    Vector2 a = c->anchoredPosition();
    if (horizontal) a.x = Mathf::Clamp(a.x + delta.x, -o.x, 0.0f);
    if (vertical) a.y = Mathf::Clamp(a.y + delta.y, 0.0f, o.y);
    c->SetAnchoredPosition(a);
}

}  // namespace engine

GRAVIK_REFLECT(engine::Selectable, "Selectable") {
    type.Base<engine::Behaviour>()
        .Field("interactable", &engine::Selectable::interactable)
        .Field("targetGraphic", &engine::Selectable::targetGraphic);
}
GRAVIK_REFLECT(engine::Button, "Button") {
    type.Base<engine::Selectable>();
}
GRAVIK_REFLECT(engine::Toggle, "Toggle") {
    type.Base<engine::Selectable>().Field("graphic", &engine::Toggle::graphic);
}
GRAVIK_REFLECT(engine::Slider, "Slider") {
    type.Base<engine::Selectable>()
        .Field("minValue", &engine::Slider::minValue)
        .Field("maxValue", &engine::Slider::maxValue)
        .Field("wholeNumbers", &engine::Slider::wholeNumbers);
}
GRAVIK_REFLECT(engine::Dropdown, "Dropdown") {
    type.Base<engine::Selectable>().Field("captionText", &engine::Dropdown::captionText);
}
GRAVIK_REFLECT(engine::ScrollRect, "ScrollRect") {
    type.Base<engine::Behaviour>()
        .Field("content", &engine::ScrollRect::content)
        .Field("horizontal", &engine::ScrollRect::horizontal)
        .Field("vertical", &engine::ScrollRect::vertical);
}
