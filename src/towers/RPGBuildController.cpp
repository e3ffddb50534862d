/*
 * Turns button input into calls on entity 0's Build and BuildPreviewer, once per frame. Pressing a
 * slot's button shows its preview, and releasing it tries to build if that slot is the selected
 * one. Recall relies on two flags carried between frames: isHolding arms the recall for the
 * release, and cancelHold keeps the highlight off from a release until the next press.
 */
#include "towers/RPGBuildController.h"

#include "ai/Movement.h"
#include "engine/reflect/Reflect.h"
#include "services/input/InputConsts.h"
#include "services/input/InputManager.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"
#include "towers/BuildPreviewer.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void RPGBuildController::Start() {
    build = EntityManager::Get<Build>(0);
    buildPreviewer = EntityManager::Get<BuildPreviewer>(0);
    movement = EntityManager::Get<Movement>(0);
}

void RPGBuildController::Update() {
    Build* b = build.get();
    if (!b) return;
    BuildPreviewer* previewer = buildPreviewer.get();
    for (int32_t slot = 0; slot < Build::NumTowers; ++slot)
        if (InputManager::GetButtonDown(InputManager::GetTowerBuildAction(slot)) && previewer)
            previewer->ShowPreview(slot);
    // Only the selected slot reacts: releasing slot 1's button while slot 2 is selected builds
    // nothing. The preview is hidden when the selected slot's button is neither down nor just
    // released.
    for (int32_t slot = 0; slot < Build::NumTowers; ++slot) {
        if (b->SelectedTower() != slot) continue;
        const int action = InputManager::GetTowerBuildAction(slot);
        if (InputManager::GetButtonUp(action))
            b->TryBuildTower(slot);
        else if (!InputManager::GetButton(action) && previewer)
            previewer->HidePreview();
    }

    const Vector3 facing = movement ? movement->Facing : Vector3{0, 0, 0};
    const int recall = InputConsts::Action::Recall_Tower;
    // Held counts as held after a single press: the input library tells no double press apart.
    if (cancelHold || !InputManager::GetButton(recall)) {
        b->TryUnhighlightTower();
    } else {
        isHolding = true;
        b->TryHighlightTowerInDirection(facing);
    }
    if (isHolding && InputManager::GetButtonUp(recall)) {
        cancelHold = true;
        isHolding = false;
        b->TryRecallTowerInDirection(facing);
    }
    // This comes after the highlight step, so a press that follows an earlier recall still meets
    // cancelHold set and lights the tower one frame later.
    if (InputManager::GetButtonDown(recall)) {
        cancelHold = false;
        isHolding = true;
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::RPGBuildController, "RPGBuildController") {
    type.Base<engine::Behaviour>().Interface<IDestroyOnDie>();
}
