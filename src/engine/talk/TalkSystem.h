#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/talk/Cues.h"
#include "engine/talk/Database.h"
#include "engine/talk/Line.h"
#include "engine/talk/Sandbox.h"

namespace engine::talk {

class TalkWindow;
class QuestTracker;

// What a component on the system's object hears (bark events also reach the speaker's object).
// Every hook is a no-op by default; the order of a conversation is: OnTalkBegin, then per line
// OnLineShown ... OnLineDone, OnReplies when the player chooses, OnTalkLinked when a link leads
// into another conversation, and OnTalkEnd (after OnLineCut and OnTalkCancel when stopped).
class TalkListener {
public:
    virtual ~TalkListener() = default;
    virtual void OnTalkBegin(Transform* actor) { (void)actor; }
    virtual void OnTalkEnd(Transform* actor) { (void)actor; }
    virtual void OnTalkCancel(Transform* actor) { (void)actor; }
    virtual void OnLineShown(const Line& line) { (void)line; }
    virtual void OnLineDone(const Line& line) { (void)line; }
    virtual void OnLineCut(const Line& line) { (void)line; }
    virtual void OnReplies(std::span<const Line> replies) { (void)replies; }
    virtual void OnTalkLinked(Transform* actor) { (void)actor; }
    virtual void OnBarkBegin(Transform* speaker) { (void)speaker; }
    virtual void OnBarkDone(Transform* speaker) { (void)speaker; }
    virtual void OnBarkShown(const Line& line) { (void)line; }
    virtual void OnCueBegin(Transform* speaker) { (void)speaker; }
    virtual void OnCueEnd(Transform* speaker) { (void)speaker; }
    virtual void OnQuestChanged(const std::string& quest) { (void)quest; }
    virtual void OnQuestTracked(const std::string& quest) { (void)quest; }
    virtual void OnQuestUntracked(const std::string& quest) { (void)quest; }
    virtual void OnTrackerRefresh() {}
    virtual void OnTalkPaused() {}
    virtual void OnTalkResumed() {}
};

// The conversation runtime of a scene: databases, variables, records and quests, conversations,
// barks and sequences, the dialogue clock, and the save text. One per scene that talks; the
// first awake one is Instance().
class TalkSystem : public Behaviour, public ScriptHost {
public:
    // Scene-set.
    std::string databasePath;  // resource path of a database added when it wakes
    Handle<TalkWindow> window;
    int64_t scriptStepLimit = 1'000'000;
    int64_t scriptMemoryLimit = 8 << 20;
    bool cueWarnings = true;
    float barkMinSeconds = 2.0f;
    float barkSecondsPerCharacter = 0.05f;
    bool trackOneQuestAtATime = false;

    TalkSystem();
    ~TalkSystem() override;

    static TalkSystem* Instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Databases. Adding one checks it (each problem is a log line naming it) and brings in the
    // initial values of its variables and records; records already known keep their state.
    bool AddDatabase(Database* database);
    void RemoveDatabase(Database* database);
    std::vector<Database*> databases() const;
    // Every variable, field, quest and record of what was said back to the databases' initial
    // values; the databases stay.
    void ResetDatabase();
    Conversation* FindConversation(std::string_view title) const;
    Conversation* FindConversation(int id) const;
    const Actor* FindActor(int id) const;
    const Actor* FindActor(std::string_view name) const;
    const Quest* FindQuestRecord(std::string_view name) const;

    // Conversations. Starting while one runs stops that one first. The transforms are optional:
    // a missing one is looked up by the actor's name.
    bool StartConversation(std::string_view title, Transform* actor = nullptr,
                           Transform* conversant = nullptr);
    void StopConversation();
    bool IsConversationActive() const { return run_ != nullptr; }
    const Conversation* CurrentConversation() const;
    // The line waiting for Continue, or none.
    const Line* CurrentLine() const;
    // The replies on offer, empty when none are.
    std::span<const Line> CurrentReplies() const;
    // Moves on from the line shown.
    void Continue();
    // Takes a reply; false when no menu is shown or the index is out of range.
    bool Choose(size_t index);
    // A participant of the running conversation (portrait, display name), or none.
    Speaker* FindSpeaker(int actorId);

    // Barks: one line of a conversation (the next whose condition is met, in turn), or a text.
    bool Bark(std::string_view title, Transform* speaker, Transform* listener = nullptr);
    void BarkText(std::string_view text, Transform* speaker);
    bool IsBarking(const Transform* speaker) const;

    // Plays a sequence outside any line.
    void PlaySequence(std::string_view sequence, Transform* speaker = nullptr, Transform* listener = nullptr);

    // The dialogue clock: unscaled seconds that stand still while paused.
    void Pause();
    void Resume();
    bool IsPaused() const { return paused_; }
    double clock() const { return clock_; }

    // Language code for texts and names ("en", "zh-CN"); display names of the running
    // conversation's speakers follow it.
    void SetLanguage(std::string language);
    const std::string& language() const { return language_; }

    // Variables and record fields, typed by Value. Unknown variables read as nothing.
    Value GetVariable(std::string_view name) override;
    void SetVariable(std::string_view name, Value value) override;
    std::optional<Value> GetField(Record kind, std::string_view record, std::string_view field) override;
    bool SetField(Record kind, std::string_view record, std::string_view field, Value value) override;

    // Quests. A change raises OnQuestChanged and refreshes the trackers; setting the state a
    // quest already has changes nothing.
    std::optional<QuestState> GetQuestState(std::string_view quest) override;
    bool SetQuestState(std::string_view quest, QuestState state) override;
    std::optional<QuestState> GetQuestEntryState(std::string_view quest, int entry) override;
    bool SetQuestEntryState(std::string_view quest, int entry, QuestState state) override;
    int QuestEntryCount(std::string_view quest) const;
    bool SetQuestTrackable(std::string_view quest, bool trackable);
    bool IsQuestTrackable(std::string_view quest) const;
    // With trackOneQuestAtATime, tracking one untracks the others.
    bool SetQuestTracked(std::string_view quest, bool tracked);
    bool IsQuestTracked(std::string_view quest) const;
    // Quest names in database order, all or those in one state.
    std::vector<std::string> QuestNames(std::optional<QuestState> state = std::nullopt) const;
    // Tells listeners and trackers that quest display should be brought up to date.
    void RefreshTracker();
    void RegisterTracker(QuestTracker* tracker);
    void UnregisterTracker(QuestTracker* tracker);

    bool WasSaid(int conversation, int entry) override;

    // Save data: variables, record fields, quest states and what was said, as JSON text.
    std::string SaveText() const;
    // Applies a save text as data (it is parsed, never run). A text that is not a save object
    // changes nothing and returns false; a bad part of one is logged and left out.
    bool ApplySaveText(std::string_view text);

    // Lua, with this system as the host. Errors are in the result (and not logged here).
    ScriptResult RunScript(std::string_view code, std::string_view chunk = "script");
    ScriptResult TestCondition(std::string_view condition, std::string_view chunk = "condition");

    // Finds the scene object a cue parameter or an actor name names; the default looks the name
    // up among the loaded scenes' objects. The game may replace it (a registry of entities).
    std::function<Transform*(std::string_view)> subjectResolver;
    Transform* ResolveSubject(std::string_view name) const;

private:
    friend class CuePlayer;
    friend class CueCommand;
    struct Run;
    struct BarkState;
    struct QuestRecord {
        QuestState state = QuestState::Unassigned;
        bool trackable = false;
        bool tracked = false;
        std::vector<QuestState> entries;
        FieldList fields;
    };
    struct Destination {
        Conversation* conversation;
        const Entry* entry;
    };

    Sandbox& sandbox();
    // The conversation of that title when it can run (logged when not).
    Conversation* FindStartable(std::string_view title, const char* purpose) const;
    // Brings in the initial values of records not known yet.
    void SeedFrom(const Database& db);
    void ClearToInitialValues();
    QuestRecord* FindQuest(std::string_view name);
    const QuestRecord* FindQuest(std::string_view name) const;
    FieldList* FindRecordFields(Record kind, std::string_view record);

    Speaker MakeSpeaker(int actorId, Transform* transform) const;
    Line MakeLine(const Conversation& c, const Entry& e, const Speaker* speaker,
                  const Speaker* listener) const;
    std::string FormatText(std::string_view text) const;
    bool RunEntryScript(const Conversation& c, const Entry& e);
    bool EntryAllowed(const Conversation& c, const Entry& e);
    void Options(const Conversation& c, const Entry& e, std::vector<Destination>& npc,
                 std::vector<Destination>& player);
    void Arrive(Destination to);
    void MoveOn();
    void ShowReplies(const std::vector<Destination>& player);
    void EndConversation(bool cancelled);
    // False (having stopped it) when a database of the running conversation is gone.
    bool RunStillValid();
    void BarkLine(Line line, std::string source);
    void EndBark(size_t index);
    void UpdateCues();

    // Calls `hook` on every listener of this object (and of `extra`'s object).
    void Raise(const std::function<void(TalkListener&)>& hook, Transform* extra = nullptr);
    void RaiseCue(bool begin, Transform* speaker);

    std::vector<Handle<Database>> databases_;
    std::map<std::string, Value, std::less<>> variables_;
    std::map<std::string, FieldList, std::less<>> actorFields_;
    std::map<std::string, FieldList, std::less<>> itemFields_;
    std::map<std::string, QuestRecord, std::less<>> quests_;
    std::vector<std::string> questOrder_;
    std::map<int, std::set<int>> said_;
    std::map<int, size_t> barkTurn_;  // conversation id -> index of the next bark line to try

    std::unique_ptr<Run> run_;
    uint64_t runSerial_ = 0;  // changes whenever a conversation starts or ends
    std::vector<std::unique_ptr<BarkState>> barks_;
    std::vector<std::shared_ptr<CuePlayer>> sequences_;  // played outside lines
    std::vector<Handle<QuestTracker>> trackers_;

    std::unique_ptr<Sandbox> sandbox_;
    double clock_ = 0.0;
    bool paused_ = false;
    std::string language_;
};

}  // namespace engine::talk
