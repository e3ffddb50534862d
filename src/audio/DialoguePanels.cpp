/*
 * Draws the conversation's lines and replies and turns button presses into progress. The base
 * classes hold the open state and the content; each override calls its base first, then brings the
 * scene objects into line with it. Both panels note the frame in which their content appeared, and
 * Update passes that to Confirmed, so a single press cannot both bring up content and dismiss it.
 */
#include "audio/DialoguePanels.h"

#include "audio/Sfx.h"
#include "audio/SoundUtility.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/talk/TalkSystem.h"
#include "engine/ui/Text.h"
#include "services/input/InputConsts.h"
#include "services/input/InputManager.h"

namespace Gravik {

namespace {

using Action = InputConsts::Action;

void SetShown(const engine::Handle<engine::SceneObject>& panel, bool visible) {
    if (engine::SceneObject* p = panel.get()) p->SetActive(visible);
}

// A press that takes what is shown; the press that opened it does not count.
bool Confirmed(int shownFrame) {
    // With content shown in frame 120, a press in frame 120 is ignored and one in frame 121
    // counts.
    return engine::Time::frameCount() != shownFrame &&
           (InputManager::GetButtonDown(Action::UI_Make_Selection) ||
            InputManager::GetButtonDown(Action::Interact));
}

}  // namespace

void GravikUISubtitlePanel::Start() {
    // Follows isOpen instead of simply hiding, so a panel opened before its Start stays visible.
    SetShown(Panel, isOpen());
}

void GravikUISubtitlePanel::Open() {
    SpeechPanel::Open();
    SetShown(Panel, true);
}

void GravikUISubtitlePanel::Close() {
    SpeechPanel::Close();
    SetShown(Panel, false);
}

void GravikUISubtitlePanel::SetContent(const engine::talk::Line& line) {
    // Must come first: the inherited portraitName and text are read below, after the base has
    // taken in the line.
    SpeechPanel::SetContent(line);
    if (engine::Text* name = NameText.get()) name->SetText(portraitName);
    if (engine::Text* said = LineText.get()) said->SetText(text);
    shownFrame = engine::Time::frameCount();
}

void GravikUISubtitlePanel::Update() {
    engine::talk::TalkSystem* talk = engine::talk::TalkSystem::Instance();
    // Only the open panel with focus may advance, and only while a line is current, so one press
    // is not answered by an unfocused panel too.
    if (!isOpen() || !hasFocus() || !talk || !talk->CurrentLine() || !Confirmed(shownFrame)) return;
    SoundUtility::PlaySoundAndForget(Sfx::UIDialogueContinue);
    talk->Continue();
}

void GravikUIResponseMenu::Start() {
    SetShown(Panel, isOpen());
}

void GravikUIResponseMenu::Show(std::span<const engine::talk::Line> offered) {
    ReplyMenu::Show(offered);
    // Back to the first reply before Redraw, since an index left from a longer list could lie past
    // the end of this one.
    selected_ = 0;
    shownFrame = engine::Time::frameCount();
    SetShown(Panel, true);
    Redraw();
}

void GravikUIResponseMenu::Hide() {
    ReplyMenu::Hide();
    SetShown(Panel, false);
}

void GravikUIResponseMenu::Redraw() {
    std::string shown;
    for (size_t i = 0; i < replies.size(); ++i) {
        if (i) shown += "\n";
        // With three replies and selected_ at 1, the second line starts with "> " and the other
        // two with spaces.
        shown += (i == selected_ ? "> " : "   ") + replies[i].text;
    }
    if (engine::Text* t = RepliesText.get()) t->SetText(shown);
}

void GravikUIResponseMenu::Update() {
    // Leaving on an empty list means Choose below is not called with an index that has no reply.
    if (!isOpen() || replies.empty()) return;
    if (InputManager::GetButtonDown(Action::UI_Move_Vertically)) {
        // Down is the negative pole of the axis.
        const float axis = InputManager::GetAxisRaw(Action::UI_Move_Vertically);
        // The selection stops at both ends without wrapping. The test against 0 also keeps the
        // unsigned index from underflowing.
        if (axis < 0 && selected_ + 1 < replies.size()) ++selected_;
        if (axis > 0 && selected_ > 0) --selected_;
        Redraw();
    }
    // Runs after the move, so when both buttons go down in one frame the newly marked reply is
    // taken.
    if (Confirmed(shownFrame)) Choose(selected_);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(GravikUISubtitlePanel, "GravikUISubtitlePanel") {
    type.Base<engine::talk::SpeechPanel>()
        .Field("Panel", &GravikUISubtitlePanel::Panel)
        .Field("NameText", &GravikUISubtitlePanel::NameText)
        .Field("LineText", &GravikUISubtitlePanel::LineText);
}

GRAVIK_REFLECT(GravikUIResponseMenu, "GravikUIResponseMenu") {
    type.Base<engine::talk::ReplyMenu>()
        .Field("Panel", &GravikUIResponseMenu::Panel)
        .Field("RepliesText", &GravikUIResponseMenu::RepliesText);
}
