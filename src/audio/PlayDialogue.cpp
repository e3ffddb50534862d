/*
 * Runs one scripted conversation from request to clean-up. DoAction checks the title, hooks both
 * end events, turns gameplay input off and begins a routine that waits out the gap and starts the
 * talk. An event or a failed start, whichever comes first, leads to CleanUp, which undoes all that
 * and runs the follow-up action. The per-world PlayDialogueState links separate actions: it holds
 * the playing flag and the last close time.
 */
#include "audio/PlayDialogue.h"

#include <memory>

#include "audio/DialogueEventManager.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/talk/TalkSystem.h"
#include "services/input/InputManager.h"
#include "services/screens/RoutineManager.h"

namespace Gravik {

namespace {

struct PlayDialogueState {
    bool playing = false;
    // Game time of the last clean-up; far in the past until the first.
    float closeTime = -1e9f;
};

// One action's run, shared by its two event handlers and its start routine.
struct DialogueRun {
    MachineActionSlot onComplete;
    engine::EventToken ended, cancelled;
    // Set by the first CleanUp; later calls, and a start routine still waiting, see it and do
    // nothing.
    bool done = false;
};

std::string Trimmed(const std::string& s) {
    // A string of only blanks gives npos and comes back empty. Two spaces, "Intro" and a newline
    // give first 2 and last 6, so 6 - 2 + 1 = 5 characters are kept.
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

void CleanUp(const std::shared_ptr<DialogueRun>& run) {
    if (run->done) return;
    // Marked before the follow-up action runs, so a nested call for the same run returns at once.
    run->done = true;
    DialogueEventManager::ConversationEnded.Remove(run->ended);
    DialogueEventManager::ConversationCancelled.Remove(run->cancelled);
    PlayDialogueState& state = engine::WorldState<PlayDialogueState>();
    state.playing = false;
    state.closeTime = engine::Time::time();
    InputManager::IsGameplayInputEnabled(true);
    // Comes last, so the follow-up finds input on, playing false and closeTime set; a dialogue it
    // starts waits out the gap.
    if (MachineActionSlot done = run->onComplete) done->DoAction();
}

engine::Routine StartWhenClear(std::shared_ptr<DialogueRun> run, std::string title) {
    // With closeTime 12.0 and the time at 12.4, 0.4 is below 1, so it waits frame by frame until
    // about 13.0.
    while (engine::Time::time() - engine::WorldState<PlayDialogueState>().closeTime <
           PlayDialogue::hideShowAnimationDuration)
        co_await engine::EndOfFrame{};
    if (run->done) co_return;
    // Set only after the wait, so IsPlaying is still false during the gap although input is
    // already off.
    engine::WorldState<PlayDialogueState>().playing = true;
    engine::talk::TalkSystem* talk = engine::talk::TalkSystem::Instance();
    if (!talk || !talk->StartConversation(title)) CleanUp(run);
}

}  // namespace

bool PlayDialogue::IsPlaying() {
    return engine::WorldState<PlayDialogueState>().playing;
}

void PlayDialogue::DoAction() {
    Dialogue = Trimmed(Dialogue);
    auto run = std::make_shared<DialogueRun>();
    run->onComplete = OnDialogueComplete;
    engine::talk::TalkSystem* talk = engine::talk::TalkSystem::Instance();
    if (!talk || Dialogue.empty() || !talk->FindConversation(Dialogue)) {
        engine::Log::Error("Dialogue '" + Dialogue +
                           "' not found in the database. Make sure the dialogue name is correct.");
        // A missing title still runs OnDialogueComplete, and it stamps closeTime too, so the next
        // dialogue waits.
        CleanUp(run);
        return;
    }
    // Tied to the conversation system, so a scene left mid-conversation leaves no handler behind
    // in the events, which outlive it.
    run->ended =
        DialogueEventManager::ConversationEnded.Add(talk, [run](engine::Transform*) { CleanUp(run); });
    run->cancelled =
        DialogueEventManager::ConversationCancelled.Add(talk, [run](engine::Transform*) { CleanUp(run); });
    // Both handlers are in place before the routine begins, so an end raised while the
    // conversation is starting is caught.
    InputManager::IsGameplayInputEnabled(false);
    RoutineManager::Begin(StartWhenClear(run, Dialogue));
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PlayDialogue, "PlayDialogue") {
    type.Interface<IMachineAction>()
        .Field("Dialogue", &PlayDialogue::Dialogue)
        .Field("DialogueId", &PlayDialogue::DialogueId)
        .Field("OnDialogueComplete", &PlayDialogue::OnDialogueComplete);
}
