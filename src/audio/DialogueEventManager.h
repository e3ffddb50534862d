#pragma once
#include "engine/scene/Event.h"

namespace engine {
class Transform;
}

namespace Gravik {

// Conversations starting and ending anywhere, with the actor's transform.
// Not built yet: the conversation library raises neither, so listeners wait for events that do
// not come until the dialogue manager lands; tests raise them by hand.
struct DialogueEventManager {
    static engine::Event<engine::Transform*> ConversationStarted;
    static engine::Event<engine::Transform*> ConversationEnded;
};

}  // namespace Gravik
