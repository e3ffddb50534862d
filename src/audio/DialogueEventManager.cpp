/*
 * Turns the conversation system's callbacks into static events, passing the actor or line on
 * exactly as received. The events belong to the class, so a subscription is not tied to whichever
 * instance raises them. The derived class calls the base first and plays its sound afterwards, so
 * listeners have run before the sound is requested.
 */
#include "audio/DialogueEventManager.h"

#include "audio/Sfx.h"
#include "audio/SoundUtility.h"
#include "engine/reflect/Reflect.h"

namespace Gravik {

engine::Event<engine::Transform*> DialogueEventManager::ConversationStarted;
engine::Event<engine::Transform*> DialogueEventManager::ConversationEnded;
engine::Event<engine::Transform*> DialogueEventManager::ConversationCancelled;
engine::Event<const engine::talk::Line&> DialogueEventManager::ConversationLine;

void DialogueEventManager::OnTalkBegin(engine::Transform* actor) {
    ConversationStarted.Invoke(actor);
}

void DialogueEventManager::OnTalkEnd(engine::Transform* actor) {
    ConversationEnded.Invoke(actor);
}

void DialogueEventManager::OnTalkCancel(engine::Transform* actor) {
    ConversationCancelled.Invoke(actor);
}

void DialogueEventManager::OnLineShown(const engine::talk::Line& line) {
    ConversationLine.Invoke(line);
}

void GravikDialogueEventManager::OnTalkBegin(engine::Transform* actor) {
    DialogueEventManager::OnTalkBegin(actor);
    SoundUtility::PlaySoundAndForget(Sfx::UIDialogueShow);
}

// Cancelling has no override here, because a cancelled conversation also ends, and the closing
// sound is played from this call alone.
void GravikDialogueEventManager::OnTalkEnd(engine::Transform* actor) {
    DialogueEventManager::OnTalkEnd(actor);
    SoundUtility::PlaySoundAndForget(Sfx::UIDialogueHide);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(DialogueEventManager, "DialogueEventManager") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(GravikDialogueEventManager, "GravikDialogueEventManager") {
    type.Base<DialogueEventManager>();
}
