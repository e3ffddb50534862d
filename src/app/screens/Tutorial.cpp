/*
 * On waking, checks the saved checkpoint and returns at once unless it is 0, so re-entering the
 * scene at a later checkpoint keeps both progress and conversation state.
 */
#include "app/screens/Tutorial.h"

#include "engine/reflect/Reflect.h"
#include "engine/talk/TalkSystem.h"
#include "services/session/SaveFileManager.h"

using namespace Gravik;

namespace Gravik {

void Tutorial::Awake() {
    if (SaveFileManager::ReadOnlyState().CurrentCheckpoint() != 0) return;
    if (engine::talk::TalkSystem* talk = engine::talk::TalkSystem::Instance()) talk->ResetDatabase();
    SaveFileManager::Clear(std::nullopt);
}

}  // namespace Gravik

GRAVIK_REFLECT(Tutorial, "Tutorial") {
    type.Base<engine::Behaviour>();
}
