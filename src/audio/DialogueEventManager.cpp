#include "audio/DialogueEventManager.h"

namespace Gravik {

engine::Event<engine::Transform*> DialogueEventManager::ConversationStarted;
engine::Event<engine::Transform*> DialogueEventManager::ConversationEnded;

}  // namespace Gravik
