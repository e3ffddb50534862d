/*
 * Resets the talk database and clears the save when the tutorial wakes at checkpoint 0; at a later
 * checkpoint both are kept.
 */
#include "app/Tutorial.h"

#include "app/SaveFileManager.h"
#include "engine/reflect/Reflect.h"
#include "engine/talk/TalkSystem.h"

void Tutorial::Awake() {
    if (SaveFileManager::ReadOnlyState().CurrentCheckpoint() != 0) return;
    if (engine::talk::TalkSystem* talk = engine::talk::TalkSystem::Instance()) talk->ResetDatabase();
    SaveFileManager::Clear(std::nullopt);
}

GRAVIK_REFLECT(Tutorial, "Tutorial") {
    type.Base<engine::Behaviour>();
}
