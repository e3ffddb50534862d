/*
 * Plays branching conversations, barks and cue sequences from loaded databases, and keeps the
 * variables, record fields and quest states that scripts read and change. Databases seed those
 * live tables, and a reset seeds them afresh. A conversation lives in run_: StartConversation
 * creates it, Arrive walks entries until there is a line or a set of replies to wait on, Continue
 * and Choose move it on, and EndConversation takes it apart. Listeners, the window and scripts can
 * call back in and end or replace the run, so callers compare runSerial_ before touching it again.
 * Update advances the clock and the cue players.
 */
#include "engine/talk/TalkSystem.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Utf16.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/talk/TalkUi.h"

namespace engine::talk {
namespace {

// Returns a reference to the static pointer, so that Awake, OnDestroy and the destructor can
// assign through it. It is null until the first Awake.
TalkSystem*& CurrentInstance() {
    static TalkSystem* instance = nullptr;
    return instance;
}

// Entries without anything to show are passed through; a loop of them is content at fault.
constexpr int kMaxPassThrough = 256;

}  // namespace

// State of the one conversation in progress. `conversation` and `entry` are plain pointers into a
// database, which is why RunStillValid has to look for unloaded databases before they are used on
// a later call. The transforms are handles because scene objects can go away in the middle of a
// conversation.
struct TalkSystem::Run {
    std::string title;  // of the conversation started
    Conversation* conversation = nullptr;
    const Entry* entry = nullptr;  // the entry reached last
    Handle<Transform> actor;
    Handle<Transform> conversant;
    // Speakers by actor id. MakeLine takes them from here, so the transforms given to
    // StartConversation stay with their actors for later lines.
    std::map<int, Speaker> speakers;
    // True from the moment a line is shown until Continue takes it. While replies are on offer it
    // is false, and Continue then does nothing.
    bool showingLine = false;
    Line line;
    std::vector<Line> replies;
    // Runs parallel to `replies`: the index passed to Choose picks the destination at the same
    // place.
    std::vector<Destination> replyTargets;
    // Shared so that a caller can hold its own reference while the player runs, even if a callback
    // clears this one.
    std::shared_ptr<CuePlayer> cues;
    // Set once OnCueEnd has gone out for a sequence that finished by itself, so that Continue and
    // EndConversation do not send it a second time.
    bool cuesReported = false;
};

// One bark on display. Several can run at once, but BarkLine keeps at most one for a given
// speaker.
struct TalkSystem::BarkState {
    Handle<Transform> speaker;
    Line line;
    // Measured on clock_, which stands still while the system is paused, so a pause lengthens the
    // time a bark stays up.
    double endClock = 0.0;
    std::shared_ptr<CuePlayer> cues;
    bool cuesReported = false;
};

TalkSystem::TalkSystem() = default;

// Clears the shared pointer if it still points here, so that Instance() cannot return a destroyed
// object.
TalkSystem::~TalkSystem() {
    if (CurrentInstance() == this) CurrentInstance() = nullptr;
}

TalkSystem* TalkSystem::Instance() {
    return CurrentInstance();
}

// The first system to wake becomes the instance. A later one gets a warning but still loads its
// own database and can be used directly.
void TalkSystem::Awake() {
    if (!CurrentInstance())
        CurrentInstance() = this;
    else if (CurrentInstance() != this)
        Log::Warning(
            Format("TALK: a second conversation system on '{0}'; Instance() stays the first", name()), this);
    if (!databasePath.empty()) {
        if (auto* db = Resources::Load<Database>(databasePath))
            AddDatabase(db);
        else
            Log::Error(Format("TALK: the conversation database '{0}' could not be loaded", databasePath),
                       this);
    }
}

// The conversation ends first, while its databases and cue players are still in place, so its
// listeners get the cancel and end events. Sequences played on their own are stopped without an
// OnCueEnd, and barks are dropped without an OnBarkDone.
void TalkSystem::OnDestroy() {
    if (run_) EndConversation(true);
    for (auto& s : sequences_) s->Stop();
    sequences_.clear();
    barks_.clear();
    if (CurrentInstance() == this) {
        CurrentInstance() = nullptr;
        // Passes the role on, so that Instance() keeps working when another system remains. One
        // that is itself being destroyed may still be found and is passed over.
        for (TalkSystem* other : FindObjectsOfType<TalkSystem>(true))
            if (other != this && !other->IsDestroyed()) {
                CurrentInstance() = other;
                break;
            }
    }
}

// Creates the interpreter on first use and copies the limits in on each call, so a changed setting
// applies from the next script on.
Sandbox& TalkSystem::sandbox() {
    ScriptLimits limits;
    limits.maxSteps = scriptStepLimit;
    // The floor of 65536 bytes also catches zero and negative settings: -1 becomes 65536, where a
    // direct cast to size_t would give a huge limit.
    limits.maxBytes = static_cast<size_t>(std::max<int64_t>(scriptMemoryLimit, 64 * 1024));
    if (!sandbox_)
        sandbox_ = std::make_unique<Sandbox>(*this, limits);
    else
        sandbox_->SetLimits(limits);
    return *sandbox_;
}

// --- databases -----------------------------------------------------------------------------

bool TalkSystem::AddDatabase(Database* database) {
    if (!GRAVIK_ASSERT(database, "TALK: AddDatabase needs a database")) return false;
    // Adding a database again counts as success and seeds nothing.
    for (auto& d : databases_)
        if (d.get() == database) return true;
    const std::string source = database->ResourcePath().empty() ? database->name() : database->ResourcePath();
    const std::vector<Database*> current = databases();
    const std::vector<const Database*> others(current.begin(), current.end());
    // Problems are logged but do not keep the database out. It is checked against those already
    // loaded, before it joins them.
    for (const std::string& problem : database->Check(others))
        Log::Error(Format("TALK: {0}: {1}", source, problem), this);
    // Portraits are tried once here so that a missing one is reported at load and not again for
    // each line its actor speaks.
    for (const Actor& a : database->actors)
        if (!a.portrait.empty() && !Resources::TryLoad<Sprite>(a.portrait))
            Log::Error(Format("TALK: {0}: actor '{1}': no portrait sprite '{2}'", source, a.name, a.portrait),
                       this);
    // Appended at the end, which matters because lookups take the first match: databases added
    // earlier win over later ones.
    databases_.emplace_back(database);
    SeedFrom(*database);
    return true;
}

// Also clears out handles whose database is gone. Values seeded from the removed database stay in
// the live tables until the next ClearToInitialValues.
void TalkSystem::RemoveDatabase(Database* database) {
    std::erase_if(databases_, [&](const Handle<Database>& d) { return !d || d.get() == database; });
}

std::vector<Database*> TalkSystem::databases() const {
    std::vector<Database*> out;
    for (const auto& d : databases_)
        if (d) out.push_back(d.get());
    return out;
}

// Adds only names that are not there yet. If one database sets Gold to 5 and a later one sets it
// to 9, it stays 5, and a value changed during play survives the adding of another database.
void TalkSystem::SeedFrom(const Database& db) {
    for (const auto& [name, value] : db.variables)
        if (!variables_.count(name)) variables_[name] = value;
    for (const Actor& a : db.actors)
        if (!actorFields_.count(a.name)) actorFields_[a.name] = a.fields;
    for (const Item& i : db.items)
        if (!itemFields_.count(i.name)) itemFields_[i.name] = i.fields;
    for (const Quest& q : db.quests) {
        if (quests_.count(q.name)) continue;
        // Remembers the order in which quests were first seeded; QuestNames lists them by it.
        questOrder_.push_back(q.name);
        QuestRecord r;
        r.state = q.state;
        r.trackable = q.trackable;
        r.tracked = q.tracked;
        for (const QuestEntry& e : q.entries) r.entries.push_back(e.state);
        r.fields = q.fields;
        quests_[q.name] = std::move(r);
    }
}

// Seeds again in the order of databases_, so the same database wins a shared name as before.
// Pointers from FindQuest or FindRecordFields are invalid afterwards. No listener is told here:
// ResetDatabase and ApplySaveText refresh the tracker when they are done.
void TalkSystem::ClearToInitialValues() {
    // The values charged to the sandbox's memory limit are dropped below, so their charge has to
    // go with them.
    if (sandbox_) sandbox_->ForgetHostValues();
    variables_.clear();
    actorFields_.clear();
    itemFields_.clear();
    quests_.clear();
    questOrder_.clear();
    said_.clear();
    for (auto& d : databases_)
        if (d) SeedFrom(*d);
}

void TalkSystem::ResetDatabase() {
    ClearToInitialValues();
    // Bark turns start over on a reset only. Loading a save goes through ClearToInitialValues
    // alone and leaves them as they are.
    barkTurn_.clear();
    RefreshTracker();
}

// Searches the databases in the order they were added, skipping unloaded ones, and gives the first
// match. The other lookups below work the same way.
Conversation* TalkSystem::FindConversation(std::string_view title) const {
    for (auto& d : databases_)
        if (d)
            if (Conversation* c = d->FindConversation(title)) return c;
    return nullptr;
}

Conversation* TalkSystem::FindConversation(int id) const {
    for (auto& d : databases_)
        if (d)
            if (Conversation* c = d->FindConversation(id)) return c;
    return nullptr;
}

const Actor* TalkSystem::FindActor(int id) const {
    for (auto& d : databases_)
        if (d)
            if (const Actor* a = d->FindActor(id)) return a;
    return nullptr;
}

const Actor* TalkSystem::FindActor(std::string_view name) const {
    for (auto& d : databases_)
        if (d)
            if (const Actor* a = d->FindActor(name)) return a;
    return nullptr;
}

// Gives the quest as its database defines it. The state it has reached in play is in the
// QuestRecord that FindQuest returns.
const Quest* TalkSystem::FindQuestRecord(std::string_view name) const {
    for (auto& d : databases_)
        if (d)
            if (const Quest* q = d->FindQuest(name)) return q;
    return nullptr;
}

// --- variables, fields, quests --------------------------------------------------------------

Value TalkSystem::GetVariable(std::string_view name) {
    // An unknown name reads as an empty Value without a warning, and reading does not create it.
    auto it = variables_.find(name);
    return it == variables_.end() ? Value() : it->second;
}

// Creates the variable if no database declared it, so scripts and saves can introduce new names.
void TalkSystem::SetVariable(std::string_view name, Value value) {
    if (name.empty()) {
        Log::Warning("TALK: a variable needs a name", this);
        return;
    }
    if (auto it = variables_.find(name); it != variables_.end())
        it->second = std::move(value);
    else
        variables_.emplace(std::string(name), std::move(value));
}

// Gives a pointer into the live tables, or null when there is no such record. It holds only until
// those tables are cleared, so use it at once and do not keep it.
FieldList* TalkSystem::FindRecordFields(Record kind, std::string_view record) {
    if (kind == Record::Quest) {
        QuestRecord* q = FindQuest(record);
        return q ? &q->fields : nullptr;
    }
    auto& table = kind == Record::Actor ? actorFields_ : itemFields_;
    auto it = table.find(record);
    return it == table.end() ? nullptr : &it->second;
}

std::optional<Value> TalkSystem::GetField(Record kind, std::string_view record, std::string_view field) {
    FieldList* fields = FindRecordFields(kind, record);
    if (!fields) return std::nullopt;
    if (field.empty()) return Value(true);
    const Field* f = fields->Find(field);
    // A field missing from an existing record gives an empty Value, which lets the caller tell it
    // from a missing record.
    return f ? f->value : Value();
}

bool TalkSystem::SetField(Record kind, std::string_view record, std::string_view field, Value value) {
    FieldList* fields = FindRecordFields(kind, record);
    // An empty title is refused, since GetField reserves it for asking whether the record exists.
    if (!fields || field.empty()) return false;
    fields->Set(field, std::move(value));
    return true;
}

TalkSystem::QuestRecord* TalkSystem::FindQuest(std::string_view name) {
    auto it = quests_.find(name);
    return it == quests_.end() ? nullptr : &it->second;
}

const TalkSystem::QuestRecord* TalkSystem::FindQuest(std::string_view name) const {
    auto it = quests_.find(name);
    return it == quests_.end() ? nullptr : &it->second;
}

std::optional<QuestState> TalkSystem::GetQuestState(std::string_view quest) {
    const QuestRecord* q = FindQuest(quest);
    if (!q) return std::nullopt;
    return q->state;
}

bool TalkSystem::SetQuestState(std::string_view quest, QuestState state) {
    QuestRecord* q = FindQuest(quest);
    if (!q) {
        Log::Warning(Format("TALK: no quest named '{0}'", quest), this);
        return false;
    }
    // Setting the state it already has succeeds without events, so a listener that sets the same
    // state again from OnQuestChanged does not start a loop.
    if (q->state == state) return true;
    q->state = state;
    // Copied because a listener may change or free the text behind the view. `q` is not used after
    // the events either, as a listener may reset the tables it points into.
    const std::string name(quest);
    Raise([&](TalkListener& l) { l.OnQuestChanged(name); });
    RefreshTracker();
    return true;
}

std::optional<QuestState> TalkSystem::GetQuestEntryState(std::string_view quest, int entry) {
    const QuestRecord* q = FindQuest(quest);
    // Entries count from 1: with three entries, 1 to 3 are valid and map to indexes 0 to 2.
    if (!q || entry < 1 || entry > static_cast<int>(q->entries.size())) return std::nullopt;
    return q->entries[entry - 1];
}

bool TalkSystem::SetQuestEntryState(std::string_view quest, int entry, QuestState state) {
    QuestRecord* q = FindQuest(quest);
    if (!q || entry < 1 || entry > static_cast<int>(q->entries.size())) {
        Log::Warning(Format("TALK: quest '{0}' has no entry {1}", quest, entry), this);
        return false;
    }
    if (q->entries[entry - 1] == state) return true;
    q->entries[entry - 1] = state;
    const std::string name(quest);
    Raise([&](TalkListener& l) { l.OnQuestChanged(name); });
    RefreshTracker();
    return true;
}

int TalkSystem::QuestEntryCount(std::string_view quest) const {
    const QuestRecord* q = FindQuest(quest);
    return q ? static_cast<int>(q->entries.size()) : 0;
}

bool TalkSystem::SetQuestTrackable(std::string_view quest, bool trackable) {
    QuestRecord* q = FindQuest(quest);
    if (!q) {
        Log::Warning(Format("TALK: no quest named '{0}'", quest), this);
        return false;
    }
    // Only the flag changes: no event is raised, and whether the quest is tracked stays as it was.
    q->trackable = trackable;
    return true;
}

bool TalkSystem::IsQuestTrackable(std::string_view quest) const {
    const QuestRecord* q = FindQuest(quest);
    return q && q->trackable;
}

// Sets all flags first and raises the events after, so listeners see the final state. With
// trackOneQuestAtATime on and A tracked, tracking B clears A, sets B, then sends OnQuestUntracked
// for A, OnQuestTracked for B and one refresh.
bool TalkSystem::SetQuestTracked(std::string_view quest, bool tracked) {
    QuestRecord* q = FindQuest(quest);
    if (!q) {
        Log::Warning(Format("TALK: no quest named '{0}'", quest), this);
        return false;
    }
    std::vector<std::string> untracked;
    if (tracked && trackOneQuestAtATime) {
        for (auto& [name, other] : quests_)
            if (name != quest && other.tracked) {
                other.tracked = false;
                // Names are collected and not announced here, because a listener could change
                // quests_ while this loop walks it.
                untracked.push_back(name);
            }
    }
    const bool changed = q->tracked != tracked;
    q->tracked = tracked;
    const std::string name(quest);
    for (const auto& u : untracked) Raise([&](TalkListener& l) { l.OnQuestUntracked(u); });
    if (changed) {
        if (tracked)
            Raise([&](TalkListener& l) { l.OnQuestTracked(name); });
        else
            Raise([&](TalkListener& l) { l.OnQuestUntracked(name); });
    }
    // Tracking a quest that was tracked already can still have untracked others, and that needs a
    // refresh too.
    if (changed || !untracked.empty()) RefreshTracker();
    return true;
}

bool TalkSystem::IsQuestTracked(std::string_view quest) const {
    const QuestRecord* q = FindQuest(quest);
    return q && q->tracked;
}

// Without a state it lists all quests, in the order they were seeded.
std::vector<std::string> TalkSystem::QuestNames(std::optional<QuestState> state) const {
    std::vector<std::string> out;
    for (const auto& name : questOrder_) {
        const QuestRecord* q = FindQuest(name);
        if (q && (!state || q->state == *state)) out.push_back(name);
    }
    return out;
}

void TalkSystem::RefreshTracker() {
    Raise([](TalkListener& l) { l.OnTrackerRefresh(); });
    // Looping over a copy lets trackers register or unregister meanwhile. It is taken after the
    // event, so a tracker registered by a listener is included.
    auto trackers = trackers_;
    for (auto& t : trackers)
        if (t) t->RefreshAtEndOfFrame();
}

// Null and repeated registrations are ignored, so a tracker is refreshed once per request. The
// list holds handles and does not keep a tracker alive.
void TalkSystem::RegisterTracker(QuestTracker* tracker) {
    if (!tracker) return;
    for (auto& t : trackers_)
        if (t.get() == tracker) return;
    trackers_.emplace_back(tracker);
}

void TalkSystem::UnregisterTracker(QuestTracker* tracker) {
    std::erase_if(trackers_, [&](const Handle<QuestTracker>& t) { return !t || t.get() == tracker; });
}

bool TalkSystem::WasSaid(int conversation, int entry) {
    // find() and not operator[], so that asking about a conversation does not leave an empty set
    // behind for SaveText to write.
    auto it = said_.find(conversation);
    return it != said_.end() && it->second.count(entry) > 0;
}

// --- scripts -------------------------------------------------------------------------------

ScriptResult TalkSystem::RunScript(std::string_view code, std::string_view chunk) {
    return sandbox().Run(code, chunk);
}

ScriptResult TalkSystem::TestCondition(std::string_view condition, std::string_view chunk) {
    return sandbox().Test(condition, chunk);
}

// The chunk name, such as "'Intro' entry 3 script", leads from the logged error back to the entry.
// Arrive and Bark ignore the result: a failed script does not keep the line from showing.
bool TalkSystem::RunEntryScript(const Conversation& c, const Entry& e) {
    if (e.script.empty()) return true;
    ScriptResult r = sandbox().Run(e.script, Format("'{0}' entry {1} script", c.title, e.id));
    if (!r) Log::Error("TALK: " + r.error, this);
    return r.ok;
}

bool TalkSystem::EntryAllowed(const Conversation& c, const Entry& e) {
    if (e.condition.empty()) return true;
    ScriptResult r = sandbox().Test(e.condition, Format("'{0}' entry {1} condition", c.title, e.id));
    if (!r) Log::Error("TALK: " + r.error, this);
    // A condition that fails to run counts as not met, by the contract of Sandbox::Test, so the
    // value alone decides and the error is just logged.
    return r.value.AsBool();
}

// --- speakers and lines ----------------------------------------------------------------------

Transform* TalkSystem::ResolveSubject(std::string_view name) const {
    if (name.empty()) return nullptr;
    // The game's own resolver goes first. When it finds nothing, the scene is searched for an
    // object of that name.
    if (subjectResolver)
        if (Transform* t = subjectResolver(name)) return t;
    SceneObject* o = SceneObject::Find(name);
    return o ? &o->transform() : nullptr;
}

// A transform passed in wins over the search by the actor's name. An unknown actor id still gives
// a speaker with its id and transform but no name, so the line can be shown.
Speaker TalkSystem::MakeSpeaker(int actorId, Transform* transform) const {
    Speaker s;
    s.actorId = actorId;
    if (const Actor* a = FindActor(actorId)) {
        s.name = a->name;
        s.displayName = a->displayName.In(language_);
        s.isPlayer = a->isPlayer;
        s.portraitPath = a->portrait;
        // A missing portrait was reported when its database was added.
        if (!a->portrait.empty()) s.portrait = Resources::TryLoad<Sprite>(a->portrait);
        s.transform = transform ? transform : ResolveSubject(a->name);
    } else {
        s.transform = transform;
    }
    return s;
}

// For "You have {$Gold} coins", open is 9 and close is 15, so the name is the 4 characters from
// 11; the scan goes on at 16. Inserted values are not scanned again, so a variable whose text
// contains "{$...}" is shown as it stands.
std::string TalkSystem::FormatText(std::string_view text) const {
    // "{$Name}" shows the variable Name.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find("{$", i);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('}', open + 2);
        // An opening without its closing brace is plain text; the append after the loop copies it
        // along with the rest.
        if (close == std::string_view::npos) break;
        out.append(text.substr(i, open - i));
        const std::string_view name = text.substr(open + 2, close - open - 2);
        auto it = variables_.find(name);
        if (it != variables_.end()) {
            out += it->second.AsText();
        } else {
            Log::Warning(Format("TALK: a text names the unknown variable '{0}'", name), this);
            // The placeholder stays visible in the text, braces included.
            out.append(text.substr(open, close - open + 1));
        }
        i = close + 1;
    }
    out.append(text.substr(i));
    return out;
}

Line TalkSystem::MakeLine(const Conversation& c, const Entry& e, const Speaker* speaker,
                          const Speaker* listener) const {
    Line line;
    // An id of 0 on the entry means the conversation's own actor; the conversant works alike.
    const int actorId = e.actor ? e.actor : c.actor;
    const int conversantId = e.conversant ? e.conversant : c.conversant;
    // Prefers the speaker passed in if its id fits, then the running conversation's, and looks the
    // actor up afresh last. Bark passes its own speakers, so a bark during a conversation keeps
    // the transforms it was given.
    auto pick = [&](int id, const Speaker* given) {
        if (given && given->actorId == id) return *given;
        if (run_)
            if (auto it = run_->speakers.find(id); it != run_->speakers.end()) return it->second;
        return MakeSpeaker(id, nullptr);
    };
    line.speaker = pick(actorId, speaker);
    line.listener = pick(conversantId, listener);
    line.conversationId = c.id;
    // Points into the database, so it is good only while that database is loaded.
    line.entry = &e;
    line.entryId = e.id;
    line.text = FormatText(e.text.In(language_));
    line.sequence = e.sequence;
    return line;
}

// The pointer is good until the conversation ends; null when none is running or the actor has not
// taken part.
Speaker* TalkSystem::FindSpeaker(int actorId) {
    if (!run_) return nullptr;
    auto it = run_->speakers.find(actorId);
    return it == run_->speakers.end() ? nullptr : &it->second;
}

// Updates the names of the running conversation's speakers. The line or replies already on show
// keep the text they were built with; later ones use the new language.
void TalkSystem::SetLanguage(std::string language) {
    language_ = std::move(language);
    if (run_)
        for (auto& [id, s] : run_->speakers)
            if (const Actor* a = FindActor(id)) s.displayName = a->displayName.In(language_);
}

// --- events ----------------------------------------------------------------------------------

void TalkSystem::Raise(const std::function<void(TalkListener&)>& hook, Transform* extra) {
    // Pairs the listener with a handle to its component. Targets are gathered before a hook runs,
    // because a hook may add or destroy components, and the handle then tells whether the plain
    // listener pointer can still be used.
    struct Target {
        Handle<Component> component;
        TalkListener* listener;
    };
    std::vector<Target> targets;
    auto collect = [&](SceneObject& o) {
        for (Component* c : o.Components()) {
            auto* l = dynamic_cast<TalkListener*>(c);
            if (l && std::none_of(targets.begin(), targets.end(),
                                  [&](const Target& t) { return t.listener == l; }))
                targets.push_back({Handle<Component>(c), l});
        }
    };
    if (!IsDestroyed()) collect(sceneObject());
    // An extra transform on the system's own object adds nothing, as that object's components have
    // been collected already.
    if (extra && &extra->sceneObject() != &sceneObject()) collect(extra->sceneObject());
    for (auto& t : targets) {
        Component* c = t.component.get();
        if (!c || c->IsDestroyed()) continue;
        // Asked just before each call, so a listener that an earlier one disabled misses the
        // event. Components that are not behaviours have no enabled state and are called
        // regardless.
        if (auto* b = c->AsBehaviour(); b && !b->isActiveAndEnabled()) continue;
        hook(*t.listener);
    }
}

// Goes to listeners on the system's own object. Unlike the bark events, it is not sent to the
// speaker's object as well.
void TalkSystem::RaiseCue(bool begin, Transform* speaker) {
    if (begin)
        Raise([&](TalkListener& l) { l.OnCueBegin(speaker); });
    else
        Raise([&](TalkListener& l) { l.OnCueEnd(speaker); });
}

// --- conversations ---------------------------------------------------------------------------

Conversation* TalkSystem::FindStartable(std::string_view title, const char* purpose) const {
    // A non-null result has a start entry, so callers use StartEntry() without checking it again.
    // `purpose` completes the warning, as in "no conversation titled 'X' to start".
    Conversation* c = FindConversation(title);
    if (!c) {
        Log::Warning(Format("TALK: no conversation titled '{0}' {1}", title, purpose), this);
        return nullptr;
    }
    if (!c->StartEntry()) {
        Log::Error(Format("TALK: conversation '{0}' has no start entry {1}", c->title, c->start), this);
        return nullptr;
    }
    return c;
}

bool TalkSystem::StartConversation(std::string_view title, Transform* actor, Transform* conversant) {
    Conversation* c = FindStartable(title, "to start");
    if (!c) return false;
    const Entry* start = c->StartEntry();
    // Done after the lookup, so a title that cannot be started leaves the current conversation
    // running.
    if (run_) EndConversation(true);

    auto run = std::make_unique<Run>();
    run->conversation = c;
    run->title = c->title;
    run->speakers[c->actor] = MakeSpeaker(c->actor, actor);
    run->speakers[c->conversant] = MakeSpeaker(c->conversant, conversant);
    // Taken from the finished speaker, so it covers both a transform passed in and one found by
    // name.
    run->actor = run->speakers[c->actor].transform;
    run->conversant = run->speakers[c->conversant].transform;
    run_ = std::move(run);
    // Identifies this run. Both starting and ending a conversation raise the counter, so a
    // different value after a callback means this run is over.
    const uint64_t serial = ++runSerial_;

    Transform* actorTransform = run_->actor.get();
    Raise([&](TalkListener& l) { l.OnTalkBegin(actorTransform); });
    // Still true: the conversation did start, even if a listener has ended or replaced it since.
    if (runSerial_ != serial) return true;
    if (TalkWindow* w = window.get()) w->Open();
    if (runSerial_ != serial) return true;
    Arrive({c, start});
    return true;
}

// Sorts the allowed destinations of an entry by who speaks them. The conditions of all resolvable
// links run here, and as scripts they can have effects of their own, so callers check the run
// again afterwards.
void TalkSystem::Options(const Conversation& c, const Entry& e, std::vector<Destination>& npc,
                         std::vector<Destination>& player) {
    for (const Link& link : e.links) {
        // A conversation id of 0 in a link means the same conversation.
        Conversation* target =
            link.conversation ? FindConversation(link.conversation) : const_cast<Conversation*>(&c);
        const Entry* to = target ? target->FindEntry(link.entry) : nullptr;
        if (!to) {
            Log::Error(
                Format("TALK: '{0}' entry {1} links to a missing entry {2}", c.title, e.id, link.entry),
                this);
            // A broken link costs only itself; the remaining links are still offered.
            continue;
        }
        if (!EntryAllowed(*target, *to)) continue;
        const int actorId = to->actor ? to->actor : target->actor;
        // An actor that no database knows counts as a non-player speaker.
        const Actor* a = FindActor(actorId);
        (a && a->isPlayer ? player : npc).push_back({target, to});
    }
}

// Goes from entry to entry until one has a line to show, replies to offer or no way on. Scripts,
// conditions and events on the way can end the run, which the serial taken here reveals.
void TalkSystem::Arrive(Destination to) {
    const uint64_t serial = runSerial_;
    for (int hops = 0; run_ && runSerial_ == serial; ++hops) {
        // Hops 0 to 256 are handled, so 257 entries without a line may follow one another;
        // reaching the next one stops the conversation.
        if (hops > kMaxPassThrough) {
            Log::Error(Format("TALK: '{0}' passes through more than {1} entries without a line; stopped",
                              to.conversation->title, kMaxPassThrough),
                       this);
            EndConversation(true);
            return;
        }
        if (to.conversation != run_->conversation) {
            run_->conversation = to.conversation;
            // Only missing speakers are added. An actor who was already taking part keeps the
            // transform it had before the link.
            for (int id : {to.conversation->actor, to.conversation->conversant})
                if (!run_->speakers.count(id)) run_->speakers[id] = MakeSpeaker(id, nullptr);
            Transform* actorTransform = run_->actor.get();
            Raise([&](TalkListener& l) { l.OnTalkLinked(actorTransform); });
            if (!run_ || runSerial_ != serial) return;
        }
        run_->entry = to.entry;
        // Marked before the script runs, so said() in the entry's own script is already true.
        // Entries that are merely passed through are marked too.
        said_[to.conversation->id].insert(to.entry->id);
        RunEntryScript(*to.conversation, *to.entry);
        if (!run_ || runSerial_ != serial) return;

        // Built after the script, so the text shows variables the script has just set.
        Line line = MakeLine(*to.conversation, *to.entry, nullptr, nullptr);
        // A sequence without text also counts as a line and waits for Continue.
        if (!line.text.empty() || !line.sequence.empty()) {
            run_->showingLine = true;
            run_->line = line;
            if (!line.sequence.empty()) {
                run_->cues = std::make_shared<CuePlayer>(
                    *this, line.sequence, line.speaker, line.listener,
                    Format("'{0}' entry {1}", to.conversation->title, to.entry->id));
                run_->cuesReported = false;
            }
            // The events use the local copy, since a listener may end the run that holds the other
            // one.
            Raise([&](TalkListener& l) { l.OnLineShown(line); });
            if (!run_ || runSerial_ != serial) return;
            if (TalkWindow* w = window.get()) w->ShowLine(line);
            if (!run_ || runSerial_ != serial) return;
            // The sequence begins last, when listeners and the window have the line. The local
            // reference keeps the player alive should Begin lead to the end of the conversation.
            if (auto cues = run_->cues) {
                RaiseCue(true, line.speaker.transform.get());
                if (!run_ || runSerial_ != serial) return;
                cues->Begin();
            }
            return;
        }
        std::vector<Destination> npc, player;
        Options(*to.conversation, *to.entry, npc, player);
        if (!run_ || runSerial_ != serial) return;
        // An allowed non-player entry takes precedence over the player's replies, and only the
        // first one is followed; link order therefore sets priority.
        if (!npc.empty()) {
            to = npc.front();
            continue;
        }
        if (!player.empty()) {
            ShowReplies(player);
            return;
        }
        EndConversation(false);
        return;
    }
}

// Needs a running conversation. Both lists are filled before the event, so a listener may call
// Choose straight away.
void TalkSystem::ShowReplies(const std::vector<Destination>& player) {
    run_->replies.clear();
    run_->replyTargets = player;
    for (const Destination& d : player)
        run_->replies.push_back(MakeLine(*d.conversation, *d.entry, nullptr, nullptr));
    const uint64_t serial = runSerial_;
    // A copy, because Choose or EndConversation called by a listener would clear the original
    // during the loop over listeners.
    const std::vector<Line> replies = run_->replies;
    Raise([&](TalkListener& l) { l.OnReplies(replies); });
    if (!run_ || runSerial_ != serial) return;
    if (TalkWindow* w = window.get()) w->ShowReplies(replies);
}

// Leaves the entry reached last. The caller must have made sure that run_ is set.
void TalkSystem::MoveOn() {
    const uint64_t serial = runSerial_;
    std::vector<Destination> npc, player;
    Options(*run_->conversation, *run_->entry, npc, player);
    // A condition may change a quest, whose listeners may end or replace the conversation.
    if (!run_ || runSerial_ != serial) return;
    if (!npc.empty())
        Arrive(npc.front());
    else if (!player.empty())
        ShowReplies(player);
    else
        EndConversation(false);
}

bool TalkSystem::RunStillValid() {
    if (!run_) return false;
    // One unloaded database is enough to stop the conversation, whichever it was. The dead handles
    // are erased right after, so a later check would find nothing wrong; the run has to end in
    // this call.
    const auto dead = [](const Handle<Database>& d) { return !d; };
    if (std::none_of(databases_.begin(), databases_.end(), dead)) return true;
    // The conversation may point into a database that was unloaded under it: stop it without
    // handing anyone those pointers.
    std::erase_if(databases_, dead);
    // Uses the title copied at the start, as the conversation itself may be gone.
    Log::Error(Format("TALK: a database was unloaded during '{0}'; the conversation stops", run_->title),
               this);
    run_->line.entry = nullptr;
    for (Line& r : run_->replies) r.entry = nullptr;
    EndConversation(true);
    return false;
}

void TalkSystem::Continue() {
    if (!RunStillValid() || !run_->showingLine) return;
    const uint64_t serial = runSerial_;
    // Cleared before any callback, so a listener that calls Continue again gets nowhere, and one
    // that stops the conversation does not cause an OnLineCut for a finished line.
    run_->showingLine = false;
    const Line ended = run_->line;
    // Taken out of the run before Stop, so that EndConversation called from a listener does not
    // stop the player or report its end again.
    if (auto cues = std::exchange(run_->cues, nullptr)) {
        cues->Stop();
        if (!run_->cuesReported) RaiseCue(false, ended.speaker.transform.get());
        if (!run_ || runSerial_ != serial) return;
    }
    Raise([&](TalkListener& l) { l.OnLineDone(ended); });
    if (!run_ || runSerial_ != serial) return;
    if (TalkWindow* w = window.get()) w->HideLine(ended);
    if (!run_ || runSerial_ != serial) return;
    MoveOn();
}

// False means there was nothing to choose at that index. True means the choice was taken, even if
// hiding the replies ended the conversation.
bool TalkSystem::Choose(size_t index) {
    if (!RunStillValid() || run_->replyTargets.empty() || index >= run_->replyTargets.size()) return false;
    const Destination to = run_->replyTargets[index];
    // Cleared before the window is called, so a second Choose from there returns false. The
    // destination was copied above for that reason.
    run_->replies.clear();
    run_->replyTargets.clear();
    const uint64_t serial = runSerial_;
    if (TalkWindow* w = window.get()) w->HideReplies();
    if (!run_ || runSerial_ != serial) return true;
    Arrive(to);
    return true;
}

void TalkSystem::StopConversation() {
    if (run_) EndConversation(true);
}

const Conversation* TalkSystem::CurrentConversation() const {
    return run_ ? run_->conversation : nullptr;
}

// Points into the run and is good only until the conversation moves on or ends. While replies are
// shown it is null.
const Line* TalkSystem::CurrentLine() const {
    return run_ && run_->showingLine ? &run_->line : nullptr;
}

// A view of the run's own list, not a copy: Choose and EndConversation make it invalid.
std::span<const Line> TalkSystem::CurrentReplies() const {
    if (!run_) return {};
    return run_->replies;
}

// Takes the run apart in a fixed order: cue end, OnLineCut and OnTalkCancel if cancelled, the
// window, then OnTalkEnd. A conversation that ran out of links skips the cut and cancel events.
void TalkSystem::EndConversation(bool cancelled) {
    // Moved out first, so callbacks find no conversation running and a nested call returns at
    // once. The local pointer keeps the line alive for the events below.
    std::unique_ptr<Run> run = std::move(run_);
    if (!run) return;
    // Tells functions further up the call stack, such as Arrive, that their run is over.
    ++runSerial_;
    Transform* actorTransform = run->actor.get();
    if (run->cues) {
        run->cues->Stop();
        if (!run->cuesReported) RaiseCue(false, run->line.speaker.transform.get());
    }
    if (cancelled && run->showingLine) Raise([&](TalkListener& l) { l.OnLineCut(run->line); });
    if (cancelled) Raise([&](TalkListener& l) { l.OnTalkCancel(actorTransform); });
    if (TalkWindow* w = window.get()) {
        // Replies still in the list were not chosen and are on display; Choose empties it before
        // hiding them.
        if (!run->replies.empty()) w->HideReplies();
        w->Close();
    }
    Raise([&](TalkListener& l) { l.OnTalkEnd(actorTransform); });
}

// --- barks -----------------------------------------------------------------------------------

bool TalkSystem::Bark(std::string_view title, Transform* speaker, Transform* listener) {
    Conversation* c = FindStartable(title, "to bark");
    if (!c) return false;
    const Entry* start = c->StartEntry();
    if (start->links.empty()) {
        Log::Warning(Format("TALK: '{0}' has no lines to bark", c->title), this);
        return false;
    }
    // Lines in turn, so that barking again says the next line whose condition is met.
    const size_t n = start->links.size();
    // Where the next search starts; a conversation that has not barked yet starts at 0.
    size_t& turn = barkTurn_[c->id];
    const Entry* chosen = nullptr;
    for (size_t k = 0; k < n && !chosen; ++k) {
        // With three links and turn 1 the order is 1, 2, 0. If link 1 is not allowed, link 2 is
        // taken at k = 1 and turn becomes (1 + 1 + 1) % 3 = 0.
        const Link& link = start->links[(turn + k) % n];
        // Barks stay within their conversation: links into another one are passed over, as are
        // links to a missing entry.
        const Entry* e = link.conversation ? nullptr : c->FindEntry(link.entry);
        if (e && EntryAllowed(*c, *e)) {
            chosen = e;
            turn = (turn + k + 1) % n;
        }
    }
    if (!chosen) {
        Log::Info(Format("TALK: '{0}': no bark line is allowed now", c->title), this);
        return false;
    }
    said_[c->id].insert(chosen->id);
    // Runs before the line is built, so the bark's text can show what the script has set.
    RunEntryScript(*c, *chosen);
    const int actorId = chosen->actor ? chosen->actor : c->actor;
    const int listenerId = chosen->conversant ? chosen->conversant : c->conversant;
    Speaker s = MakeSpeaker(actorId, speaker);
    Speaker l = MakeSpeaker(listenerId, listener);
    Line line = MakeLine(*c, *chosen, &s, &l);
    BarkLine(std::move(line), Format("bark '{0}' entry {1}", c->title, chosen->id));
    return true;
}

// Barks free text that belongs to no entry: nothing is marked as said and no sequence plays, but
// variables in the text are filled in.
void TalkSystem::BarkText(std::string_view text, Transform* speaker) {
    Line line;
    line.speaker.transform = speaker;
    line.text = FormatText(text);
    BarkLine(std::move(line), "bark text");
}

void TalkSystem::BarkLine(Line line, std::string source) {
    Transform* speaker = line.speaker.transform.get();
    // A speaker's new bark ends the old one first. Barks without a speaker have nothing to be
    // matched by and run side by side.
    for (size_t i = 0; i < barks_.size(); ++i)
        if (barks_[i]->speaker.get() == speaker && speaker) {
            EndBark(i);
            break;
        }
    auto bark = std::make_unique<BarkState>();
    bark->speaker = speaker;
    // With a minimum of 2 seconds and 0.05 per character, 60 characters last 3 seconds and 20 last
    // 2. Counting UTF-16 units keeps accented letters from counting double, as their UTF-8 bytes
    // would.
    const double seconds = std::max<double>(barkMinSeconds, barkSecondsPerCharacter * Utf16Length(line.text));
    bark->endClock = clock_ + seconds;
    bark->line = line;
    if (!line.sequence.empty())
        bark->cues =
            std::make_shared<CuePlayer>(*this, line.sequence, line.speaker, line.listener, std::move(source));
    auto cues = bark->cues;
    // Listed before the events, so IsBarking is already true for listeners. `bark` is empty from
    // here on, which is why `cues` was copied out.
    barks_.push_back(std::move(bark));
    Raise([&](TalkListener& l) { l.OnBarkBegin(speaker); }, speaker);
    Raise([&](TalkListener& l) { l.OnBarkShown(line); }, speaker);
    if (cues) {
        RaiseCue(true, speaker);
        cues->Begin();
    }
}

// Null matches barks that have no speaker or whose speaker is gone.
bool TalkSystem::IsBarking(const Transform* speaker) const {
    for (const auto& b : barks_)
        if (b->speaker.get() == speaker) return true;
    return false;
}

void TalkSystem::EndBark(size_t index) {
    // Taken out of the list before anyone is told, so listeners may start or end barks. Indexes
    // into barks_ no longer hold after this call.
    std::unique_ptr<BarkState> bark = std::move(barks_[index]);
    barks_.erase(barks_.begin() + static_cast<std::ptrdiff_t>(index));
    Transform* speaker = bark->speaker.get();
    if (bark->cues) {
        bark->cues->Stop();
        if (!bark->cuesReported) RaiseCue(false, speaker);
    }
    Raise([&](TalkListener& l) { l.OnBarkDone(speaker); }, speaker);
}

// --- sequences and time --------------------------------------------------------------------

void TalkSystem::PlaySequence(std::string_view sequence, Transform* speaker, Transform* listener) {
    Speaker s;
    s.transform = speaker;
    Speaker l;
    l.transform = listener;
    auto player = std::make_shared<CuePlayer>(*this, sequence, s, l, "a played sequence");
    // Kept here until UpdateCues finds it done or OnDestroy stops it. It does not depend on a
    // conversation.
    sequences_.push_back(player);
    RaiseCue(true, speaker);
    player->Begin();
}

// Stops the clock and the cue players, and with them the end of barks. Continue and Choose still
// work while paused.
void TalkSystem::Pause() {
    if (paused_) return;
    paused_ = true;
    Raise([](TalkListener& l) { l.OnTalkPaused(); });
}

void TalkSystem::Resume() {
    if (!paused_) return;
    paused_ = false;
    Raise([](TalkListener& l) { l.OnTalkResumed(); });
}

void TalkSystem::Update() {
    // Unscaled time, so barks still run out when the game's time scale is 0. The clock moves
    // before UpdateCues, so a bark that falls due this frame ends in this frame.
    if (!paused_) clock_ += Time::unscaledDeltaTime();
    UpdateCues();
}

void TalkSystem::UpdateCues() {
    // Line sequence.
    if (run_ && run_->cues && RunStillValid()) {
        const uint64_t serial = runSerial_;
        auto cues = run_->cues;
        if (!paused_) cues->Update();
        // The update may have replaced the run or moved it to another line. Only if this player is
        // still the current one is its end reported, once.
        if (run_ && runSerial_ == serial && run_->cues == cues && cues->Done() && !run_->cuesReported) {
            run_->cuesReported = true;
            RaiseCue(false, run_->line.speaker.transform.get());
        }
    }
    // Barks: their sequences, then those whose time is up.
    for (size_t i = 0; i < barks_.size();) {
        BarkState* b = barks_[i].get();
        if (b->cues && !paused_) {
            auto cues = b->cues;
            cues->Update();
            // A callback may have changed the list. If this slot no longer holds the same bark,
            // `b` may be gone, so the loop looks at the slot again without touching it.
            if (i >= barks_.size() || barks_[i].get() != b) continue;
            if (cues->Done() && !b->cuesReported) {
                b->cuesReported = true;
                RaiseCue(false, b->speaker.get());
                if (i >= barks_.size() || barks_[i].get() != b) continue;
            }
        }
        // Time alone ends a bark. A sequence still running then is stopped by EndBark, which also
        // reports its end.
        if (!paused_ && clock_ >= b->endClock) {
            EndBark(i);
            // The next bark has moved into this slot, so the index stays.
            continue;
        }
        ++i;
    }
    // Sequences played on their own.
    auto sequences = sequences_;
    for (auto& s : sequences) {
        if (!paused_) s->Update();
        if (s->Done()) {
            auto it = std::find(sequences_.begin(), sequences_.end(), s);
            // Reported only if still listed, and erased before the event, so its end goes out
            // once.
            if (it != sequences_.end()) {
                sequences_.erase(it);
                RaiseCue(false, s->speaker().transform.get());
            }
        }
    }
}

}  // namespace engine::talk

GRAVIK_REFLECT(engine::talk::TalkSystem, "Talk.TalkSystem") {
    using T = engine::talk::TalkSystem;
    // Lists settings only. What changes in play, such as variables and quest states, goes through
    // SaveText and ApplySaveText.
    type.Base<engine::Behaviour>()
        .Field("databasePath", &T::databasePath)
        .Field("window", &T::window)
        .Field("scriptStepLimit", &T::scriptStepLimit)
        .Field("scriptMemoryLimit", &T::scriptMemoryLimit)
        .Field("cueWarnings", &T::cueWarnings)
        .Field("barkMinSeconds", &T::barkMinSeconds)
        .Field("barkSecondsPerCharacter", &T::barkSecondsPerCharacter)
        .Field("trackOneQuestAtATime", &T::trackOneQuestAtATime);
}
