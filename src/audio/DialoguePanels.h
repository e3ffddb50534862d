#pragma once
#include <span>

#include "engine/scene/Handle.h"
#include "engine/talk/TalkUi.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace Gravik {

// A speaker's panel of the conversation window: the speaker's name and the line, shown while the
// panel is open. The player moves the conversation on with the selection key (Enter) or Interact,
// not in the frame the line came up.
// Not built yet: no portrait, focus animation or re-localising of the shown name.
class GravikUISubtitlePanel : public engine::talk::SpeechPanel {
public:
    engine::Handle<engine::SceneObject> Panel;
    engine::Handle<engine::Text> NameText;
    engine::Handle<engine::Text> LineText;

    void Open() override;
    void Close() override;
    void SetContent(const engine::talk::Line& line) override;
    void Start() override;
    void Update() override;

private:
    int shownFrame = -1;
};

// The replies on offer, one a line with the chosen one marked; up and down choose, the selection
// key (or Interact) takes it, not in the frame the menu came up.
class GravikUIResponseMenu : public engine::talk::ReplyMenu {
public:
    engine::Handle<engine::SceneObject> Panel;
    engine::Handle<engine::Text> RepliesText;

    void Show(std::span<const engine::talk::Line> offered) override;
    void Hide() override;
    void Start() override;
    void Update() override;

    size_t selected() const { return selected_; }

private:
    void Redraw();

    size_t selected_ = 0;
    int shownFrame = -1;
};

}  // namespace Gravik
