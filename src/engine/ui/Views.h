#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Button;
class Image;
class Text;

GRAVIK_ENUM(ViewState, int32_t, (Hidden, 0), (Showing, 1), (Visible, 2), (Hiding, 3));

// What the back button does while a view is the last one shown.
GRAVIK_ENUM(BackAction, int32_t, (None, 0), (Hide, 1), (SendGameEvent, 2));

// A screen of the user interface, found by category and name. Hidden, it keeps its object active
// but its canvas group (added when missing) is transparent and lets input through. Animated
// shows and hides fade the group over their durations, on unscaled time when the framework
// ignores the time scale.
class View : public Behaviour {
public:
    std::string category;
    std::string viewName;
    float showDuration = 0.25f;
    float hideDuration = 0.25f;
    bool startVisible = false;
    BackAction backAction = BackAction::None;
    std::string backGameEvent;

    ViewState state() const { return state_; }
    bool IsVisible() const { return state_ == ViewState::Showing || state_ == ViewState::Visible; }
    bool IsHiding() const { return state_ == ViewState::Hiding; }
    // Each state entered, in order.
    Event<ViewState> stateChanged;

    void Show(bool instant = false);
    void Hide(bool instant = false);

    void Awake() override;
    void OnDestroy() override;

private:
    void Enter(ViewState state);
    void Change(bool show, bool instant);
    CanvasGroup& Group();
    ViewState state_ = ViewState::Hidden;
    TweenHandle fade_;
};

class PopupTemplate;

// The views, game events, back button and popup templates of one World.
class Views final : public WorldService {
public:
    explicit Views(World& world);
    static Views* Current();

    // The view registered under a category and name, or null.
    View* Find(std::string_view category, std::string_view name) const;
    // False, with a log line, when there is no such view.
    bool Show(std::string_view category, std::string_view name, bool instant = false);
    bool Hide(std::string_view category, std::string_view name, bool instant = false);
    void HideCategory(std::string_view category, bool instant = false);
    bool IsVisible(std::string_view category, std::string_view name) const;
    // Views showing or visible, in the order they were shown (the last on top).
    std::vector<View*> VisibleViews() const;

    // Animated views run on unscaled time (through a paused game) while set.
    bool ignoreTimeScale = true;

    // Game events by name: every listener of the name runs, in the order added.
    void SendGameEvent(std::string_view name);
    EventToken ListenGameEvent(std::string_view name, std::function<void()> listener);
    // Tied to an object's life.
    EventToken ListenGameEvent(std::string_view name, const Object* owner, std::function<void()> listener);
    void StopListening(std::string_view name, EventToken token);

    // The back button (the event system's cancel): while enabled, Execute acts for the last visible view
    // whose back action is not None. True when something was done.
    bool backButtonEnabled() const { return backEnabled_; }
    void EnableBackButton() { backEnabled_ = true; }
    void DisableBackButton() { backEnabled_ = false; }
    bool ExecuteBackButton();

private:
    friend class View;
    friend class Popups;
    void Register(View& view);
    void Unregister(View& view);
    void Shown(View& view);
    void Hidden(View& view);

    std::vector<View*> views_;
    std::vector<View*> visible_;
    std::map<std::string, Event<>, std::less<>> gameEvents_;
    bool backEnabled_ = true;
    std::map<std::string, Handle<SceneObject>, std::less<>> popupTemplates_;
    std::vector<Handle<PopupTemplate>> shownPopups_;
};

// A template for popups: its label texts, images and buttons in the order content fills them.
class PopupTemplate : public Behaviour {
public:
    std::vector<Handle<Text>> labels;
    std::vector<Handle<Image>> images;
    std::vector<Handle<Button>> buttons;
    // Heard when a popup made from it is shown or hidden.
    Event<> shown;
    Event<> hidden;
};

struct PopupButton {
    std::string label;
    std::function<void()> onClick;
    // Clicking hides the popup (after onClick).
    bool hides = true;
};

struct PopupContent {
    std::vector<std::string> labels;
    std::vector<Handle<Sprite>> images;
    std::vector<PopupButton> buttons;
};

// Popups made from named templates under a parent (usually a canvas). The templates and the
// popups showing are the current World's (Views): registering needs a World, and without one
// there is nothing to show.
class Popups {
public:
    static void RegisterTemplate(std::string name, SceneObject& templateObject);
    static void ClearTemplates();
    // A copy of the template under `parent` with the content filled in: labels and images in
    // order (extras hidden), buttons labelled by their first Text and wired. Null, with a log
    // line, for an unknown template or one without a PopupTemplate.
    static PopupTemplate* Show(std::string_view templateName, const PopupContent& content, Transform& parent);
    static void Hide(PopupTemplate& popup);
    // A popup from a template is showing.
    static bool IsVisible();
};

}  // namespace engine
