/*
 * Runs the screens and popups of a World. A View registers itself in Awake; its Show and Hide both
 * go through Change, which fades the canvas group and reports each new state through Enter. Enter
 * keeps the Views list in shown order, which the back button walks from the end. Popups copies a
 * registered template, fills and wires the copy, and destroys it again on Hide.
 */
#include "engine/ui/Views.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace engine {

// ---- View

CanvasGroup& View::Group() {
    auto* g = sceneObject().GetComponent<CanvasGroup>();
    return g ? *g : *sceneObject().AddComponent<CanvasGroup>();
}

void View::Awake() {
    if (Views* v = Views::Current()) v->Register(*this);
    CanvasGroup& g = Group();
    const bool visible = startVisible;
    g.alpha = visible ? 1.0f : 0.0f;
    g.interactable = g.blocksRaycasts = visible;
    // A view that starts hidden is already in the Hidden state, so it enters nothing and
    // stateChanged stays silent.
    if (visible) Enter(ViewState::Visible);
}

void View::OnDestroy() {
    // Views holds raw pointers, so this view must leave its lists before it goes away; the fade is
    // stopped first.
    fade_.Kill();
    if (Views* v = Views::Current()) v->Unregister(*this);
}

// The state and the Views list are updated before stateChanged runs, so listeners that query
// either see the new situation. Hiding leaves the list alone; VisibleViews filters such views out.
void View::Enter(ViewState state) {
    state_ = state;
    if (Views* v = Views::Current()) {
        if (state == ViewState::Showing || state == ViewState::Visible) v->Shown(*this);
        if (state == ViewState::Hidden) v->Hidden(*this);
    }
    InvokeHeld(stateChanged, state);
}

void View::Show(bool instant) {
    Change(true, instant);
}
void View::Hide(bool instant) {
    Change(false, instant);
}

void View::Change(bool show, bool instant) {
    const ViewState settled = show ? ViewState::Visible : ViewState::Hidden;
    const ViewState moving = show ? ViewState::Showing : ViewState::Hiding;
    // Repeating a request does nothing, except that an instant one during a fade in the same
    // direction finishes it: Show(true) while Showing jumps to Visible.
    if (state_ == settled || (state_ == moving && !instant)) return;
    // Without this, an opposite fade would go on driving the same alpha, and its completion would
    // later enter the wrong state.
    fade_.Kill();
    CanvasGroup& g = Group();
    // Input switches at the start of the fade, so a view that is fading out no longer takes
    // clicks.
    g.interactable = g.blocksRaycasts = show;
    const float duration = show ? showDuration : hideDuration;
    // The moving state is skipped here, so listeners hear only the settled one.
    if (instant || duration <= 0.0f) {
        g.alpha = show ? 1.0f : 0.0f;
        Enter(settled);
        return;
    }
    Enter(moving);
    // The completion checks a handle because the view may be destroyed before the tween ends.
    Handle<View> self(this);
    const Views* v = Views::Current();
    fade_ = UiTweens::Fade(g, show ? 1.0f : 0.0f, duration)
                .SetUnscaled(v && v->ignoreTimeScale)
                .OnComplete([self, settled] {
                    if (self) self->Enter(settled);
                });
}

// ---- Views

Views::Views(World&) {}

Views* Views::Current() {
    World* w = World::Current();
    return w ? &w->Service<Views>() : nullptr;
}

void Views::Register(View& view) {
    views_.push_back(&view);
}
void Views::Unregister(View& view) {
    std::erase(views_, &view);
    std::erase(visible_, &view);
}
void Views::Shown(View& view) {
    // An animated show arrives here twice, for Showing and for Visible; the second call must not
    // add the view again.
    if (std::find(visible_.begin(), visible_.end(), &view) == visible_.end()) visible_.push_back(&view);
}
void Views::Hidden(View& view) {
    std::erase(visible_, &view);
}

View* Views::Find(std::string_view category, std::string_view name) const {
    // When two views share a category and name, the first registered wins.
    for (View* v : views_)
        if (v->category == category && v->viewName == name) return v;
    return nullptr;
}

bool Views::Show(std::string_view category, std::string_view name, bool instant) {
    View* v = Find(category, name);
    if (!v) {
        Log::Warning(fmt::format("UI: no view {}/{} to show", category, name));
        return false;
    }
    // The result only says that the view exists; it is true even if the view was already showing.
    v->Show(instant);
    return true;
}

bool Views::Hide(std::string_view category, std::string_view name, bool instant) {
    View* v = Find(category, name);
    if (!v) {
        Log::Warning(fmt::format("UI: no view {}/{} to hide", category, name));
        return false;
    }
    v->Hide(instant);
    return true;
}

void Views::HideCategory(std::string_view category, bool instant) {
    // Loops over a copy because Hide runs stateChanged listeners, which could change views_ during
    // the loop.
    for (View* v : std::vector<View*>(views_))
        if (v->category == category) v->Hide(instant);
}

bool Views::IsVisible(std::string_view category, std::string_view name) const {
    const View* v = Find(category, name);
    return v && v->IsVisible();
}

std::vector<View*> Views::VisibleViews() const {
    std::vector<View*> out;
    for (View* v : visible_)
        if (v->IsVisible()) out.push_back(v);
    return out;
}

void Views::SendGameEvent(std::string_view name) {
    // An event nobody ever listened to has no entry, and sending it does nothing. The lookup does
    // not create one.
    auto it = gameEvents_.find(name);
    if (it != gameEvents_.end()) it->second.Invoke();
}

EventToken Views::ListenGameEvent(std::string_view name, std::function<void()> listener) {
    // The first listener of a name creates its event.
    return gameEvents_[std::string(name)].Add(std::move(listener));
}

EventToken Views::ListenGameEvent(std::string_view name, const Object* owner,
                                  std::function<void()> listener) {
    return gameEvents_[std::string(name)].Add(owner, std::move(listener));
}

void Views::StopListening(std::string_view name, EventToken token) {
    auto it = gameEvents_.find(name);
    if (it != gameEvents_.end()) it->second.Remove(token);
}

bool Views::ExecuteBackButton() {
    if (!backEnabled_) return false;
    const std::vector<View*> visible = VisibleViews();
    // Goes from the last shown backwards, and one view at most acts. With A (Hide) shown before B
    // (None), B is passed over and A hides.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        View* v = *it;
        if (v->backAction == BackAction::None) continue;
        if (v->backAction == BackAction::Hide)
            v->Hide();
        else
            SendGameEvent(v->backGameEvent);
        // Also true when the game event had no listeners.
        return true;
    }
    return false;
}

// ---- Popups

void Popups::RegisterTemplate(std::string name, SceneObject& templateObject) {
    Views* views = World::RequireService<Views>("UI: Popups::RegisterTemplate needs a World");
    // The handle does not keep the template alive, so Show tests it again. Registering a name a
    // second time replaces its template.
    if (views) views->popupTemplates_[std::move(name)] = Handle<SceneObject>(&templateObject);
}

void Popups::ClearTemplates() {
    if (Views* views = World::CurrentService<Views>()) views->popupTemplates_.clear();
}

PopupTemplate* Popups::Show(std::string_view templateName, const PopupContent& content, Transform& parent) {
    Views* views = World::RequireService<Views>("UI: Popups::Show needs a World");
    if (!views) return nullptr;
    auto it = views->popupTemplates_.find(templateName);
    // Catches both an unknown name and a template destroyed since it was registered.
    if (it == views->popupTemplates_.end() || !it->second) {
        Log::Error(fmt::format("UI: no popup template named '{}'", templateName));
        return nullptr;
    }
    // Checked on the template itself, so a failure leaves no stray copy in the scene.
    if (!it->second->GetComponent<PopupTemplate>()) {
        Log::Error(fmt::format("UI: popup template '{}' has no PopupTemplate", templateName));
        return nullptr;
    }
    SceneObject* copy = Instantiate(*it->second, &parent);
    // The copy is switched on explicitly, so the template itself may be kept inactive.
    copy->SetActive(true);
    auto* popup = copy->GetComponent<PopupTemplate>();
    for (size_t i = 0; i < popup->labels.size(); ++i) {
        Text* t = popup->labels[i].get();
        if (!t) continue;
        // With three label slots and two strings, the third slot is switched off. Strings beyond
        // the slots are ignored.
        t->sceneObject().SetActive(i < content.labels.size());
        if (i < content.labels.size()) t->SetText(content.labels[i]);
    }
    for (size_t i = 0; i < popup->images.size(); ++i) {
        Image* img = popup->images[i].get();
        if (!img) continue;
        img->sceneObject().SetActive(i < content.images.size());
        if (i < content.images.size()) img->sprite = content.images[i];
    }
    Handle<PopupTemplate> self(popup);
    for (size_t i = 0; i < popup->buttons.size(); ++i) {
        Button* b = popup->buttons[i].get();
        if (!b) continue;
        b->sceneObject().SetActive(i < content.buttons.size());
        // A button without content is already inactive and gets no listener.
        if (i >= content.buttons.size()) continue;
        const PopupButton& spec = content.buttons[i];
        if (Text* label = b->sceneObject().GetComponentInChildren<Text>(true)) label->SetText(spec.label);
        // The spec is captured by value because content need not outlive this call. The popup is
        // captured as a handle and tested after onClick, which may itself have destroyed it.
        b->onClick.Add(popup, [self, spec] {
            if (spec.onClick) spec.onClick();
            if (spec.hides && self) Popups::Hide(*self);
        });
    }
    // Recorded before shown fires, so a listener that asks IsVisible gets true.
    views->shownPopups_.push_back(self);
    InvokeHeld(popup->shown);
    return popup;
}

void Popups::Hide(PopupTemplate& popup) {
    // Removes this popup's entry and drops dead handles on the way. It happens before hidden
    // fires, so listeners no longer find this popup counted as showing.
    if (Views* views = World::CurrentService<Views>())
        std::erase_if(views->shownPopups_,
                      [&](const Handle<PopupTemplate>& h) { return !h || h.get() == &popup; });
    const FreeHold hold;
    // Fired before the object is destroyed, while listeners can still read the popup.
    popup.hidden.Invoke();
    Object::Destroy(&popup.sceneObject());
}

bool Popups::IsVisible() {
    Views* views = World::CurrentService<Views>();
    if (!views) return false;
    // A popup destroyed without Hide, for example along with its parent, leaves a dead handle that
    // must not count.
    std::erase_if(views->shownPopups_, [](const Handle<PopupTemplate>& h) { return !h; });
    return !views->shownPopups_.empty();
}

}  // namespace engine

GRAVIK_REFLECT(engine::ViewState, "ViewState") {
    type.Values();
}
GRAVIK_REFLECT(engine::BackAction, "BackAction") {
    type.Values();
}
GRAVIK_REFLECT(engine::View, "View") {
    type.Base<engine::Behaviour>()
        .Field("category", &engine::View::category)
        .Field("viewName", &engine::View::viewName)
        .Field("showDuration", &engine::View::showDuration)
        .Field("hideDuration", &engine::View::hideDuration)
        .Field("startVisible", &engine::View::startVisible)
        .Field("backAction", &engine::View::backAction)
        .Field("backGameEvent", &engine::View::backGameEvent);
}
GRAVIK_REFLECT(engine::PopupTemplate, "PopupTemplate") {
    type.Base<engine::Behaviour>()
        .Field("labels", &engine::PopupTemplate::labels)
        .Field("images", &engine::PopupTemplate::images)
        .Field("buttons", &engine::PopupTemplate::buttons);
}
