#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

struct Navigation {
    enum class Mode : int32_t { None = 0, Automatic = 1, Explicit = 2 };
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

// On or off, flipped by a click or submit; shows `graphic` only when on.
class Toggle : public Selectable {
public:
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sends onValueChanged when the value changes, unless told not to.
    void SetIsOn(bool on, bool notify = true);

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    void Start() override;

private:
    bool isOn_ = false;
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

private:
    void SetFromPointer(Vector2 screen);
    void ShowValue();
    float value_ = 0.0f;
};

// A choice among text options shown in `captionText`. Left and right navigation (and submit or a
// click, which go forward and wrap) change the choice.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Handle<Text> captionText;
    Event<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int value, bool notify = true);
    void RefreshShownValue();

    void OnMove(MoveDirection direction) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    void Start() override { RefreshShownValue(); }

private:
    int value_ = 0;
};

// Moves its content inside its viewport: normalized position 0 shows the content's left or bottom
// edge, 1 its right or top edge.
class ScrollRect : public Behaviour {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // own rectangle when unset
    bool horizontal = true;
    bool vertical = true;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    // Moves the content by canvas units (clamped to its edges).
    void Scroll(Vector2 delta);

private:
    Vector2 Overflow() const;
};

}  // namespace engine
