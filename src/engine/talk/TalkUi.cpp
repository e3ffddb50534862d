/*
 * Turns the lines, replies and quest records that TalkSystem supplies into plain data for widgets
 * to draw. A line enters at TalkWindow::ShowLine, which picks a SpeechPanel; the panel takes the
 * text and portrait and starts its Typewriter, whose Update reveals the characters as the clock
 * runs. Input travels the other way: a ContinueButton first completes a running typewriter, and
 * otherwise continues the conversation through the window or the system. QuestTracker stands
 * apart, registering with the system in Start and rebuilding its tracks from nothing on a refresh.
 * The system is looked up at each use and may be absent.
 */
#include "engine/talk/TalkUi.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/talk/TalkSystem.h"

namespace engine::talk {
namespace {

// Splits UTF-8 into code points (a malformed byte counts as one character of its own).
void DecodeUtf8(const std::string& s, std::vector<char32_t>& points, std::vector<size_t>& ends) {
    points.clear();
    ends.clear();
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 110 means two bytes, 1110 three, 11110
        // four. Anything else, such as a stray continuation byte, is taken alone.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        // A sequence cut short by the end of the string is read as one byte, which keeps s[i + k]
        // below in bounds.
        if (i + len > s.size()) len = 1;
        // Keeps the payload bits of the first byte. For E2 82 AC, len is 3 and the mask 0x0F,
        // leaving 0x2; the loop then adds six bits a byte, giving 0x82 and finally 0x20AC.
        char32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
        for (size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) {
                // Only the first byte is consumed, so the bytes after it are decoded afresh and
                // none is skipped.
                len = 1;
                cp = b;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        i += len;
        points.push_back(cp);
        // The offset just past this code point, so a cut here cannot split a sequence: "aé" gives
        // 1 and 3.
        ends.push_back(i);
    }
}

TalkSystem* System() {
    return TalkSystem::Instance();
}

}  // namespace

// --- ContinueButton ----------------------------------------------------------------------------

void ContinueButton::Click() {
    if (!interactable) return;
    OnFastForward();
}

void ContinueButton::OnFastForward() {
    // Completing ends playback, so the next press falls through to continuing the conversation.
    if (Typewriter* t = typewriter.get(); t && t->IsPlaying()) {
        t->Complete();
        return;
    }
    TalkSystem* system = System();
    if (!system) return;
    // The window comes first so that a subclass's OnContinueConversation takes part; the base one
    // also ends in Continue on the system.
    if (TalkWindow* w = system->window.get())
        w->OnContinueConversation();
    else
        system->Continue();
}

// --- Typewriter --------------------------------------------------------------------------------

void Typewriter::Play(std::string text) {
    text_ = std::move(text);
    // Decodes the member, since the parameter has just been moved from.
    DecodeUtf8(text_, codePoints_, byteEnds_);
    shown_ = 0;
    TalkSystem* system = System();
    // Update reads its time the same way, so the difference between the two is the time spent
    // typing.
    started_ = system ? system->clock() : Time::unscaledTime();
    playing_ = !codePoints_.empty();
    // An empty text never enters the playing state, and both Update and Complete return early
    // then, so finished has to be raised here.
    if (!playing_) finished.Invoke();
}

void Typewriter::Complete() {
    // Keeps finished from being raised again for a text that has already ended.
    if (!playing_) return;
    shown_ = static_cast<int>(codePoints_.size());
    // Cleared before the event, so a listener that calls Play from finished does not have its new
    // text stopped.
    playing_ = false;
    finished.Invoke();
}

std::string Typewriter::shownText() const {
    if (shown_ <= 0) return {};
    // With n characters shown, entry n - 1 holds their length in bytes: two characters of "aé"
    // take 3 bytes.
    return text_.substr(0, byteEnds_[static_cast<size_t>(shown_) - 1]);
}

void Typewriter::Update() {
    if (!playing_) return;
    TalkSystem* system = System();
    const double now = system ? system->clock() : Time::unscaledTime();
    const int total = static_cast<int>(codePoints_.size());
    // Counted from the start time rather than added up frame by frame, so a slow frame catches up.
    // At 50 characters per second, 0.1 s makes 5 due; the small addition keeps a product rounded
    // to just under 5 from being cut to 4. A rate of zero or less makes the whole text due at
    // once.
    const int due = charactersPerSecond <= 0.0f
                        ? total
                        : std::min(total, static_cast<int>((now - started_) * charactersPerSecond + 1e-6));
    // A listener may call Complete in the middle of the loop, so playing_ is tested before each
    // character.
    while (playing_ && shown_ < due) {
        // Counted before the event is raised, so shownText already includes the character when
        // listeners run.
        const int index = shown_++;
        characterTyped.Invoke(index, codePoints_[static_cast<size_t>(index)]);
    }
    // If a listener completed the text during the loop, finished has been raised already and is
    // not repeated.
    if (playing_ && shown_ >= total) {
        playing_ = false;
        finished.Invoke();
    }
}

// --- SpeechPanel -------------------------------------------------------------------------------

void SpeechPanel::Open() {
    open_ = true;
}

void SpeechPanel::Close() {
    open_ = false;
    focus_ = false;
}

void SpeechPanel::Focus() {
    FocusNow();
}
void SpeechPanel::FocusNow() {
    focus_ = true;
}
void SpeechPanel::Unfocus() {
    focus_ = false;
}

// These calls are virtual, so a subclass can change the opening, the focus or the content and keep
// this sequence.
void SpeechPanel::ShowLine(const Line& line) {
    Open();
    Focus();
    SetContent(line);
}

void SpeechPanel::SetPortrait(const Speaker& speaker) {
    portrait = speaker.portrait;
    // A speaker without a sprite hides the portrait, while the names are still set.
    portraitVisible = static_cast<bool>(portrait);
    portraitName = speaker.displayName;
    portraitActorName = speaker.name;
}

void SpeechPanel::SetContent(const Line& line) {
    const Speaker* shown = &line.speaker;
    // Declared outside the nested conditions because shown may point at it until SetPortrait has
    // run.
    Speaker overriding;
    if (overridingActor != 0)
        if (TalkSystem* system = System())
            if (const Actor* a = system->FindActor(overridingActor)) {
                // The actor record gives only the id and names. If the actor is also a speaker
                // known to the system, that speaker replaces the whole entry, portrait included.
                overriding.actorId = a->id;
                overriding.name = a->name;
                overriding.displayName = a->displayName.In(system->language());
                if (Speaker* running = system->FindSpeaker(a->id)) overriding = *running;
                shown = &overriding;
            }
    // The override changes the portrait and names alone; the text stays that of the line.
    SetPortrait(*shown);
    text = line.text;
    if (Typewriter* t = typewriter.get()) t->Play(line.text);
}

void SpeechPanel::ClearContent() {
    text.clear();
    // Playing an empty text stops whatever was being typed, and it also raises finished.
    if (Typewriter* t = typewriter.get()) t->Play({});
}

// --- ReplyMenu ---------------------------------------------------------------------------------

void ReplyMenu::Show(std::span<const Line> offered) {
    // Copied because a span does not own the lines it refers to.
    replies.assign(offered.begin(), offered.end());
    open_ = true;
}

void ReplyMenu::Hide() {
    replies.clear();
    open_ = false;
}

bool ReplyMenu::Choose(size_t index) {
    TalkSystem* system = System();
    // The index is passed on without a check against replies, and the menu is not hidden here.
    // Without a system the answer is false.
    return system && system->Choose(index);
}

// --- TalkWindow --------------------------------------------------------------------------------

void TalkWindow::Open() {
    open_ = true;
}

// Panel assignments, player marks and the record of last panels are kept for the next opening.
void TalkWindow::Close() {
    open_ = false;
    for (auto* p : {npcPanel.get(), playerPanel.get()})
        if (p) p->Close();
    // A panel may be listed here and also be the NPC or player panel; the base Close only clears
    // flags, so closing twice changes nothing.
    for (auto& p : panels)
        if (p) p->Close();
    if (ReplyMenu* m = replyMenu.get()) m->Hide();
}

SpeechPanel* TalkWindow::PanelAt(size_t index) const {
    return index < panels.size() ? panels[index].get() : nullptr;
}

// May return null when the handle it settles on is empty; ShowLine then drops the line.
SpeechPanel* TalkWindow::PanelFor(const Line& line) {
    const int id = line.speaker.actorId;
    // An assignment counts only if its panel exists: index 3 with two panels gives null from
    // PanelAt, and the choice falls through to the rules below.
    if (auto it = assigned_.find(id); it != assigned_.end())
        if (SpeechPanel* p = PanelAt(it->second)) return p;
    bool isPlayer = line.speaker.isPlayer;
    // A mark from MarkAsPlayer beats the line's own flag in both directions.
    if (auto it = playerOverride_.find(id); it != playerOverride_.end()) isPlayer = it->second;
    return isPlayer ? playerPanel.get() : npcPanel.get();
}

void TalkWindow::AssignPanel(int actorId, size_t panelIndex) {
    // The index is stored unchecked and resolved anew for each line, so panels may be filled in
    // afterwards.
    assigned_[actorId] = panelIndex;
}

void TalkWindow::MarkAsPlayer(int actorId, bool isPlayer) {
    playerOverride_[actorId] = isPlayer;
}

SpeechPanel* TalkWindow::LastPanelOf(int actorId) const {
    auto it = last_.find(actorId);
    return it == last_.end() ? nullptr : it->second.get();
}

void TalkWindow::ShowLine(const Line& line) {
    SpeechPanel* panel = PanelFor(line);
    if (!panel) return;
    for (auto* other : {npcPanel.get(), playerPanel.get()})
        if (other && other != panel) other->Unfocus();
    // Filed under the line's own speaker, even if the panel shows an overriding actor.
    last_[line.speaker.actorId] = panel;
    panel->ShowLine(line);
}

// The base does nothing, so the text stays up until other content replaces it.
void TalkWindow::HideLine(const Line& line) {
    (void)line;
}

void TalkWindow::ShowReplies(std::span<const Line> replies) {
    if (ReplyMenu* m = replyMenu.get()) m->Show(replies);
}

void TalkWindow::HideReplies() {
    if (ReplyMenu* m = replyMenu.get()) m->Hide();
}

void TalkWindow::OnContinueConversation() {
    if (TalkSystem* system = System()) system->Continue();
}

// --- TrackTemplate and QuestTracker --------------------------------------------------------------

void TrackTemplate::SetDescription(const std::string& text) {
    description = text;
}

// The base keeps the text alone; the state is passed for overrides that present entries
// differently by state.
void TrackTemplate::AddEntryDescription(const std::string& text, QuestState state) {
    (void)state;
    entryDescriptions.push_back(text);
}

void TrackTemplate::ClearEntries() {
    entryDescriptions.clear();
}

TalkSystem* QuestTracker::system() const {
    return System();
}

void QuestTracker::Start() {
    if (TalkSystem* s = system()) s->RegisterTracker(this);
    RefreshAtEndOfFrame();
}

void QuestTracker::OnDestroy() {
    if (TalkSystem* s = system()) s->UnregisterTracker(this);
    // The tracks may sit under a container elsewhere in the scene, so they are destroyed
    // explicitly.
    ClearTracks();
}

void QuestTracker::RefreshAtEndOfFrame() {
    if (refreshPending_) return;
    // An inactive object refreshes at once instead of starting a routine.
    if (!sceneObject().activeInHierarchy()) {
        Refresh();
        return;
    }
    refreshPending_ = true;
    StartRoutine(RefreshAtEnd());
}

Routine QuestTracker::RefreshAtEnd() {
    co_await EndOfFrame{};
    // Cleared before Refresh, so a request made during the refresh schedules another one.
    refreshPending_ = false;
    Refresh();
}

void QuestTracker::ClearTracks() {
    for (auto& t : tracks_)
        if (t) Object::Destroy(&t->sceneObject());
    tracks_.clear();
}

void QuestTracker::Refresh() {
    // Clearing comes before the system check, so without a system the list ends up empty.
    ClearTracks();
    TalkSystem* s = system();
    if (!s) return;
    for (const std::string& quest : s->QuestNames(QuestState::Active))
        if (s->IsQuestTrackable(quest) && s->IsQuestTracked(quest)) AddQuestTrack(quest);
}

void QuestTracker::AddQuestTrack(const std::string& quest) {
    TrackTemplate* model = trackTemplate.get();
    if (!model) {
        Log::Warning(Format("TALK: quest tracker '{0}' has no track template", name()), this);
        return;
    }
    TrackTemplate* track = Instantiate(*model, container ? container.get() : &transform());
    if (!track) return;
    // The template may be kept inactive in the scene, so the copy is switched on explicitly.
    track->sceneObject().SetActive(true);
    // Recorded before it is filled in, so ClearTracks can remove it whatever the setup does.
    tracks_.emplace_back(track);
    SetupQuestTrackInstance(*track, quest);
}

void QuestTracker::SetupQuestTrackInstance(TrackTemplate& track, const std::string& quest) {
    TalkSystem* s = system();
    if (!s) return;
    const Quest* record = s->FindQuestRecord(quest);
    const std::string& language = s->language();
    // Lets the setup run again on the same track without doubling its entries.
    track.ClearEntries();
    // A quest without a record shows its name as the description and gets no entries.
    track.SetDescription(record ? record->description.In(language) : quest);
    if (!record) return;
    const int count = s->QuestEntryCount(quest);
    // Entries are numbered from 1 but stored from 0, so entry 1 is entries[0]. The second bound
    // stops at the record's end: a count of 4 with three stored entries ends after entry 3.
    for (int i = 1; i <= count && i <= static_cast<int>(record->entries.size()); ++i) {
        // An entry without a state counts as Unassigned, which none of the three switches shows.
        const QuestState state = s->GetQuestEntryState(quest, i).value_or(QuestState::Unassigned);
        const bool shown = (state == QuestState::Active && showActiveEntries) ||
                           (state == QuestState::Success && showSuccessfulEntries) ||
                           (state == QuestState::Failure && showFailedEntries);
        if (shown)
            track.AddEntryDescription(record->entries[static_cast<size_t>(i) - 1].description.In(language),
                                      state);
    }
}

}  // namespace engine::talk

using namespace engine::talk;

GRAVIK_REFLECT(engine::talk::QuestState, "Talk.QuestState") {
    type.Values();
}

GRAVIK_REFLECT(engine::talk::ContinueButton, "Talk.ContinueButton") {
    type.Base<engine::Behaviour>()
        .Field("interactable", &ContinueButton::interactable)
        .Field("typewriter", &ContinueButton::typewriter);
}

GRAVIK_REFLECT(engine::talk::Typewriter, "Talk.Typewriter") {
    type.Base<engine::Behaviour>().Field("charactersPerSecond", &Typewriter::charactersPerSecond);
}

GRAVIK_REFLECT(engine::talk::SpeechPanel, "Talk.SpeechPanel") {
    type.Base<engine::Behaviour>()
        .Field("text", &SpeechPanel::text)
        .Field("portraitName", &SpeechPanel::portraitName)
        .Field("portraitActorName", &SpeechPanel::portraitActorName)
        .Field("portrait", &SpeechPanel::portrait)
        .Field("continueButton", &SpeechPanel::continueButton)
        .Field("typewriter", &SpeechPanel::typewriter);
}

// The offered replies are run-time data and are not registered as a field.
GRAVIK_REFLECT(engine::talk::ReplyMenu, "Talk.ReplyMenu") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(engine::talk::TalkWindow, "Talk.TalkWindow") {
    type.Base<engine::Behaviour>()
        .Field("npcPanel", &TalkWindow::npcPanel)
        .Field("playerPanel", &TalkWindow::playerPanel)
        .Field("panels", &TalkWindow::panels)
        .Field("replyMenu", &TalkWindow::replyMenu);
}

GRAVIK_REFLECT(engine::talk::TrackTemplate, "Talk.TrackTemplate") {
    type.Base<engine::Behaviour>().Field("description", &TrackTemplate::description);
}

GRAVIK_REFLECT(engine::talk::QuestTracker, "Talk.QuestTracker") {
    type.Base<engine::Behaviour>()
        .Field("trackTemplate", &QuestTracker::trackTemplate)
        .Field("container", &QuestTracker::container)
        .Field("showActiveEntries", &QuestTracker::showActiveEntries)
        .Field("showSuccessfulEntries", &QuestTracker::showSuccessfulEntries)
        .Field("showFailedEntries", &QuestTracker::showFailedEntries);
}
