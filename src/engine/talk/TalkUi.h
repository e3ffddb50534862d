#pragma once
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/talk/Line.h"
#include "engine/talk/Quest.h"

// The bases of conversation user interfaces. They hold what a screen shows as data (texts,
// sprites, flags) and raise hooks; the game's subclasses draw them with whatever widgets it uses.
namespace engine::talk {

class TalkSystem;
class Typewriter;

// The button that moves a conversation on. A click while its panel's typewriter is still typing
// completes the text instead (OnFastForward).
class ContinueButton : public Behaviour {
public:
    bool interactable = true;
    Handle<Typewriter> typewriter;

    // What a press does; ignored while not interactable.
    void Click();
    virtual void OnFastForward();
};

// Reveals a text character by character on the dialogue clock, raising characterTyped for each
// one (its index in code points and the code point).
class Typewriter : public Behaviour {
public:
    float charactersPerSecond = 50.0f;
    Event<int, char32_t> characterTyped;
    Event<> finished;

    void Play(std::string text);
    // Shows the whole text at once (no more character events).
    void Complete();
    bool IsPlaying() const { return playing_; }
    const std::string& fullText() const { return text_; }
    // The part shown so far.
    std::string shownText() const;
    int shownCharacters() const { return shown_; }

    void Update() override;

private:
    std::vector<char32_t> codePoints_;
    std::vector<size_t> byteEnds_;  // byte length of the text up to each code point
    std::string text_;
    int shown_ = 0;
    double started_ = 0.0;
    bool playing_ = false;
};

// One speaker's panel: portrait, name, the line's text and a continue button.
class SpeechPanel : public Behaviour {
public:
    std::string text;
    std::string portraitName;       // the name shown beside the portrait
    std::string portraitActorName;  // the database name of the actor shown
    Handle<Sprite> portrait;
    bool portraitVisible = false;
    Handle<ContinueButton> continueButton;
    Handle<Typewriter> typewriter;
    int overridingActor = 0;  // an actor shown in place of the line's speaker, 0 for none

    bool isOpen() const { return open_; }
    bool hasFocus() const { return focus_; }

    virtual void Open();
    virtual void Close();
    // Focus may take a while (an animation); FocusNow takes it at once.
    virtual void Focus();
    virtual void FocusNow();
    virtual void Unfocus();
    // Opens, takes focus and shows the line.
    virtual void ShowLine(const Line& line);
    // Text, portrait and name from the line (its typewriter, when set, starts typing).
    virtual void SetContent(const Line& line);
    virtual void SetPortrait(const Speaker& speaker);
    virtual void ClearContent();

protected:
    bool open_ = false;
    bool focus_ = false;
};

// The reply choices: what is offered, and a way to pick one.
class ReplyMenu : public Behaviour {
public:
    std::vector<Line> replies;
    bool isOpen() const { return open_; }

    virtual void Show(std::span<const Line> offered);
    virtual void Hide();
    // Picks reply i of the running conversation; false when out of range.
    bool Choose(size_t index);

protected:
    bool open_ = false;
};

// The conversation window: the system calls it as a conversation runs. Panels are chosen per
// speaker: one assigned to the actor, else the player panel for player lines and the NPC panel
// for the rest.
class TalkWindow : public Behaviour {
public:
    Handle<SpeechPanel> npcPanel;
    Handle<SpeechPanel> playerPanel;
    std::vector<Handle<SpeechPanel>> panels;  // by index, for assignments and cues
    Handle<ReplyMenu> replyMenu;

    bool isOpen() const { return open_; }

    virtual void Open();
    virtual void Close();
    virtual void ShowLine(const Line& line);
    virtual void HideLine(const Line& line);
    virtual void ShowReplies(std::span<const Line> replies);
    virtual void HideReplies();
    // The continue action of the window: moves the running conversation on.
    virtual void OnContinueConversation();

    SpeechPanel* PanelAt(size_t index) const;
    SpeechPanel* PanelFor(const Line& line);
    void AssignPanel(int actorId, size_t panelIndex);
    void MarkAsPlayer(int actorId, bool isPlayer);
    // The panel an actor last spoke in, or none.
    SpeechPanel* LastPanelOf(int actorId) const;

protected:
    bool open_ = false;
    std::map<int, size_t> assigned_;
    std::map<int, bool> playerOverride_;
    std::map<int, Handle<SpeechPanel>> last_;
};

// One quest as a track instance shows it.
class TrackTemplate : public Behaviour {
public:
    std::string description;
    std::vector<std::string> entryDescriptions;

    virtual void SetDescription(const std::string& text);
    virtual void AddEntryDescription(const std::string& text, QuestState state);
    virtual void ClearEntries();
};

// The on-screen list of tracked quests. A refresh asks for the tracked, active quests and adds a
// track per quest from the template (a copy of its object under `container`).
class QuestTracker : public Behaviour {
public:
    Handle<TrackTemplate> trackTemplate;
    Handle<Transform> container;
    // Entry states shown beside the description.
    bool showActiveEntries = true;
    bool showSuccessfulEntries = true;
    bool showFailedEntries = false;

    void Start() override;
    void OnDestroy() override;

    size_t trackCount() const { return tracks_.size(); }
    const std::vector<Handle<TrackTemplate>>& tracks() const { return tracks_; }

    // Refreshes once at the end of this frame, however often it is asked.
    virtual void RefreshAtEndOfFrame();
    virtual void Refresh();
    virtual void AddQuestTrack(const std::string& quest);
    virtual void SetupQuestTrackInstance(TrackTemplate& track, const std::string& quest);
    virtual void ClearTracks();

protected:
    TalkSystem* system() const;
    std::vector<Handle<TrackTemplate>> tracks_;

private:
    bool refreshPending_ = false;
    Routine RefreshAtEnd();
};

}  // namespace engine::talk
