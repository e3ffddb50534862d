/*
 * Runs a level marker around the onLocation flag: the trigger callbacks set and clear it, and
 * Update loads the level when Return goes down while it is set. Locking is a separate path that
 * swaps the sprite and tags the path graph.
 */
#include "world/LevelLocation.h"

#include "ai/GraphUpdater.h"
#include "engine/base/Bounds.h"
#include "engine/input/Input.h"
#include "engine/path/PathSystem.h"
#include "engine/reflect/Reflect.h"
#include "services/screens/ScreenManager.h"
#include "shared/UINotificationWindow.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void LevelLocation::Show(const Handle<Sprite>& sprite) {
    if (SpriteRenderer) SpriteRenderer->sprite = sprite;
}

void LevelLocation::SetLocked(bool setLock) {
    Show(setLock ? LockedSprite : UnLockedSprite);
    // Without an active path system only the sprite changes.
    if (setLock && PathSystem::active())
        GraphUpdater::SetTag(Bounds(transform().position(), Vector3(1, 1, 1)), AStarTag::Structure, false);
}

void LevelLocation::Update() {
    if (onLocation && Input::GetKeyDown(KeyCode::Return)) ScreenManager::Load(Chapter, Level, 0);
}

void LevelLocation::OnTriggerEnter2D(Collider2D&) {
    UINotificationWindow::Show("Press Enter to start.", 3);
}

void LevelLocation::OnTriggerStay2D(Collider2D&) {
    Show(LockedSprite);
    // Set on each stay call and not on entry, so the entry notice can appear before Return works.
    onLocation = true;
}

void LevelLocation::OnTriggerExit2D(Collider2D&) {
    onLocation = false;
}

}  // namespace Gravik

GRAVIK_REFLECT(LevelLocation, "LevelLocation") {
    type.Base<Behaviour>()
        .Field("Chapter", &LevelLocation::Chapter)
        .Field("Level", &LevelLocation::Level)
        .Field("SpriteRenderer", &LevelLocation::SpriteRenderer)
        .Field("UnLockedSprite", &LevelLocation::UnLockedSprite)
        .Field("LockedSprite", &LevelLocation::LockedSprite)
        .Field("onLocation", &LevelLocation::onLocation);
}
