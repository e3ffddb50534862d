/*
 * Shows a tinted marker where the selected tower slot would be built, after a short hold.
 * ShowPreview selects the slot and starts a delayed routine; when that ends, Show activates the
 * object, and from then on LateUpdate keeps it placed and coloured. A built tower, a failed build
 * or gameplay input being switched off all lead back to HidePreview, which undoes both the
 * selection and the wait.
 */
#include "towers/BuildPreviewer.h"

#include "engine/base/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "scripting/InteractTrigger.h"
#include "services/input/InputManager.h"
#include "services/screens/RoutineManager.h"
#include "shared/EntityManager.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void BuildPreviewer::Awake() {
    EntityManager::Register<BuildPreviewer>(0, this);
}

void BuildPreviewer::Start() {
    sprite = GetComponent<SpriteRenderer>();
    build = EntityManager::Get<Build>(0);
    if (Build* b = build.get()) {
        b->TowerBuilt.Add(this, &BuildPreviewer::OnTowerBuilt);
        b->TowerBuildFailed.Add(this, &BuildPreviewer::OnTowerBuildFailed);
    }
    InputManager::IsGameplayInputEnabledChanged.Add(this, &BuildPreviewer::OnIsGameplayInputEnabledChanged);
    // Hiding comes last because it deactivates this very object. The subscriptions above do not
    // depend on it being active, so the handlers still work while the marker is hidden.
    HidePreview();
}

void BuildPreviewer::OnDestroy() {
    EntityManager::Unregister<BuildPreviewer>(this, 0);
    RoutineManager::Stop(showRoutine);
    if (Build* b = build.get()) {
        b->TowerBuilt.Remove(this, &BuildPreviewer::OnTowerBuilt);
        b->TowerBuildFailed.Remove(this, &BuildPreviewer::OnTowerBuildFailed);
    }
    InputManager::IsGameplayInputEnabledChanged.Remove(this,
                                                       &BuildPreviewer::OnIsGameplayInputEnabledChanged);
}

bool BuildPreviewer::IsShown() const {
    return sceneObject().activeSelf();
}

void BuildPreviewer::ShowPreview(int32_t tower) {
    // A new request replaces a waiting one, so switching slots quickly restarts the hold time and
    // leaves one pending show at most.
    RoutineManager::Stop(showRoutine);
    showRoutine = {};
    Build* b = build.get();
    if (!b) return;
    // The selection is tried first, so a hero standing in an interact trigger still gets the slot
    // selected, only without a marker.
    if (!b->TrySelectTowerNoCallback(tower) || InteractTrigger::IsHeroInInteractTrigger()) return;
    // The marker's own object is hidden while it waits, so the wait runs on the shared runner.
    Handle<BuildPreviewer> self(this);
    showRoutine = RoutineManager::DoIn(
        [self](const CallArgs&) {
            if (BuildPreviewer* previewer = self.get()) previewer->Show();
        },
        holdDuration);
}

void BuildPreviewer::Show() {
    showRoutine = {};
    sceneObject().SetActive(true);
    UpdatePositionAndColor();
    transform().SetPosition(buildPosition);
}

void BuildPreviewer::HidePreview() {
    RoutineManager::Stop(showRoutine);
    showRoutine = {};
    if (Build* b = build.get()) b->DeselectTowerNoCallback();
    sceneObject().SetActive(false);
}

void BuildPreviewer::LateUpdate() {
    // The position is applied every frame but recomputed only when updateTimer runs out. At 0.016
    // s a frame, the 0.05 s delay passes on the fourth frame (0.034, 0.018, 0.002, then below 0).
    transform().SetPosition(buildPosition);
    updateTimer -= Time::deltaTime();
    if (updateTimer > 0) return;
    updateTimer = updateDelay;
    UpdatePositionAndColor();
}

void BuildPreviewer::UpdatePositionAndColor() {
    Build* b = build.get();
    if (!b) return;
    BuildError error = BuildError::None;
    // CanBuildTower also supplies buildPosition, which nothing else in this class assigns. Show
    // therefore calls this method before it moves the marker.
    const bool canBuild = b->CanBuildTower(buildPosition, error);
    if (SpriteRenderer* s = sprite.get()) s->color = canBuild ? Color{1, 1, 1, 0.5f} : Color{1, 0, 0, 0.5f};
}

void BuildPreviewer::OnTowerBuilt(int32_t, int32_t) {
    HidePreview();
}

void BuildPreviewer::OnTowerBuildFailed(BuildError) {
    HidePreview();
}

void BuildPreviewer::OnIsGameplayInputEnabledChanged(bool enabled) {
    if (!enabled) HidePreview();
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::BuildPreviewer, "BuildPreviewer") {
    type.Base<engine::Behaviour>();
}
