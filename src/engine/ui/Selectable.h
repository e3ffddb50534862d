#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

struct Navigation {
    GRAVIK_NESTED_ENUM(Mode, int32_t, (None, 0), (Automatic, 1), (Explicit, 2));
    Mode mode = Mode::Automatic;
    Handle<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

// The tints a selectable gives its target graphic per state.
struct ColorBlock {
    Color normal = Color::white();
    Color highlighted = Color(0.96f, 0.96f, 0.96f, 1.0f);
    Color pressed = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color selected = Color(0.96f, 0.96f, 0.96f, 1.0f);
    Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
};

// Something the player can select, press and navigate between. Explicit navigation follows its
// links; automatic picks the nearest interactable selectable of the same canvas in the direction.
class Selectable : public PointerHandler {
public:
    bool interactable = true;
    Navigation navigation;
    Handle<Graphic> targetGraphic;
    ColorBlock colors;

    // Interactable, enabled, and no canvas group above refuses.
    bool IsInteractable() const;
    Selectable* FindSelectable(MoveDirection direction) const;
    void Select();

    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnSubmit() {}
    // A navigation with this selected; by default moves the selection.
    virtual void OnMove(MoveDirection direction);

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static const std::vector<Selectable*>& All();

private:
    bool hovered_ = false, pressed_ = false;
};

// Fires onClick on a click or a submit while interactable.
class Button : public Selectable {
public:
    Event<> onClick;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
};

class ToggleGroup;

// On or off, flipped by a click or submit; shows `graphic` only when on. In a group, turning it
// on turns the group's other toggles off.
class Toggle : public Selectable {
public:
    Handle<Graphic> graphic;
    Handle<ToggleGroup> group;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sends onValueChanged when the value changes, unless told not to.
    void SetIsOn(bool on, bool notify = true);

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    void Start() override;

private:
    void Flip();
    bool isOn_ = false;
};

// At most one of its toggles is on (the toggles naming it as their group that are active). Unless
// allowSwitchOff, a click or submit on the toggle that is on leaves it on.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    std::vector<Toggle*> Toggles() const;
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    // Engine use: `on` was turned on; the others go off (heard through their events).
    void NotifyToggleOn(Toggle& on, bool notify = true);
    void SetAllTogglesOff(bool notify = true);
};

// A value between minValue and maxValue, set by pressing or dragging along it, or by left and right
// navigation in steps of a tenth of the range (one with whole numbers). Shows the value by the
// anchors of `fillRect` and `handleRect`.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float value) { SetValue(minValue + (maxValue - minValue) * value); }

    void OnMove(MoveDirection direction) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool HandlesDrag() const override { return true; }

private:
    void SetFromPointer(Vector2 screen);
    void ShowValue();
    float value_ = 0.0f;
};

// A choice among text options shown in `captionText`. With a `listTemplate` (an inactive object
// holding `item`, a Toggle with a Text below it) a click or submit opens a list: a copy of the
// template with one item per option, the current one on and selected. Choosing an item sets the
// value and closes the list; cancel, or a press outside the list, closes it unchanged. Without a
// template, left and right navigation (and submit or a click, which go forward and wrap) change
// the choice.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Handle<Text> captionText;
    Handle<RectTransform> listTemplate;
    Handle<Toggle> item;
    Event<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int value, bool notify = true);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's object and its items in option order (empty when closed).
    SceneObject* list() const { return list_.get(); }
    std::vector<Toggle*> Items() const;

    void OnMove(MoveDirection direction) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }

private:
    void Choose(int index);
    int value_ = 0;
    Handle<SceneObject> list_;
    std::vector<Handle<Toggle>> items_;
};

// Marks an item of an open dropdown list (for code that walks selectables and skips these).
class DropdownItem : public Behaviour {
public:
    Handle<Dropdown> dropdown;
    int index = 0;
};

// Moves its content inside its viewport: normalized position 0 shows the content's left or bottom
// edge, 1 its right or top edge. Dragging on it (or on something inside that does not drag
// itself) moves the content with the pointer.
class ScrollRect : public PointerHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // own rectangle when unset
    bool horizontal = true;
    bool vertical = true;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    // Moves the content by canvas units (clamped to its edges).
    void Scroll(Vector2 delta);

    void OnPointerDown(const PointerEventData& e) override { dragFrom_ = e.position; }
    void OnDrag(const PointerEventData& e) override;
    bool HandlesDrag() const override { return true; }

private:
    Vector2 Overflow() const;
    Vector2 dragFrom_;
};

}  // namespace engine
