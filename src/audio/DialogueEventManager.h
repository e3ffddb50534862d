#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/talk/Line.h"
#include "engine/talk/TalkSystem.h"

namespace engine {
class Transform;
}

namespace Gravik {

// The game's ear on the conversation system: placed beside the scene's TalkSystem, it hears the
// system's calls and raises them again as static events, so any component can listen without a
// reference to the system's object. The events are shared by every instance and raised only while
// one is in a scene that talks.
// Not built yet: the bark, sequence, quest and pause calls are not passed on.
class DialogueEventManager : public engine::Behaviour, public engine::talk::TalkListener {
public:
    // A conversation starting, ending (also after a cancel) or cancelled, with its actor.
    static engine::Event<engine::Transform*> ConversationStarted;
    static engine::Event<engine::Transform*> ConversationEnded;
    static engine::Event<engine::Transform*> ConversationCancelled;
    // Each line as it is shown.
    static engine::Event<const engine::talk::Line&> ConversationLine;

    void OnTalkBegin(engine::Transform* actor) override;
    void OnTalkEnd(engine::Transform* actor) override;
    void OnTalkCancel(engine::Transform* actor) override;
    void OnLineShown(const engine::talk::Line& line) override;
};

// The variant the game's levels carry: it also plays the interface sounds of a conversation
// opening and closing.
class GravikDialogueEventManager : public DialogueEventManager {
public:
    void OnTalkBegin(engine::Transform* actor) override;
    void OnTalkEnd(engine::Transform* actor) override;
};

}  // namespace Gravik
