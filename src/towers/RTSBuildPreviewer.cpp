/*
 * Shows where a tower would go, using two copies of each slot's preview: one that follows the
 * pointer and one pinned to a planned cell. The previewer reacts to events: a new selection in
 * Build switches the moving copy, and the build controller's plan events show and hide the pinned
 * one. Copies are made the first time a slot is selected and then kept in two maps under the same
 * slot number. At most one index per map is current, and a change hides the old copy before
 * showing the new. A save update throws all copies away and starts again from Build's selection.
 */
#include "towers/RTSBuildPreviewer.h"

#include <vector>

#include "core/objects/ContainerManager.h"
#include "core/scene/SceneObjectX.h"
#include "core/values/Vector3X.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "services/input/InputManager.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"
#include "towers/RTSBuildController.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {

// Drops the pointer's depth and snaps to a grid with a step of 1, the same rounding that Fix
// applies, so moving and pinned previews line up.
Vector3 CursorCell() {
    const Vector3 cursor = InputManager::MouseWorldPosition();
    return Vector3X::Snap({cursor.x, cursor.y, 0.0f}, 1.0f);
}

// Does nothing for an empty index, a slot without an entry or a preview that no longer exists, so
// callers can pass their current index unchecked.
void SetPreviewActive(const std::map<int32_t, Handle<RTSBuildPreview>>& previews,
                      std::optional<int32_t> index, bool active) {
    if (!index) return;
    auto it = previews.find(*index);
    if (it != previews.end() && it->second) it->second->sceneObject().SetActive(active);
}

}  // namespace

// ---- The preview.

void RTSBuildPreview::Start() {
    build = EntityManager::Get<Build>(0);
    // A sprite that is already set is kept. The search includes inactive children.
    if (!Sprite) Sprite = GetComponentInChildren<SpriteRenderer>(true);
}

void RTSBuildPreview::Update() {
    // The tint is tested at the pointer itself, not at the snapped cell. When the Build or the
    // sprite is gone, the last colour stays.
    if (Build* b = build.get())
        if (SpriteRenderer* sprite = Sprite.get())
            sprite->color = b->CanBuildTowerAtPosition(InputManager::MouseWorldPosition()) ? CanBuildColor
                                                                                           : CannotBuildColor;
    if (!dontMove) transform().SetPosition(CursorCell());
}

void RTSBuildPreview::Fix(Vector3 position) {
    dontMove = true;
    transform().SetPosition(Vector3X::Snap({position.x, position.y, 0.0f}, 1.0f));
}

void RTSBuildPreview::Unfix() {
    dontMove = false;
    // Moves at once, so the preview does not linger on its old cell until the next Update.
    transform().SetPosition(CursorCell());
}

// ---- The previewer.

void RTSBuildPreviewer::Start() {
    // Set up after the hero's Build has read the save, so that its templates are the equipped ones.
    setUp = true;
    previewsContainer = ContainerManager::TryGet(ContainerType::TowerPreviews, this);
    build = GetComponent<Build>();
    buildController = GetComponent<RTSBuildController>();
    if (Build* b = build.get()) b->SelectedTowerUpdated.Add(this, &RTSBuildPreviewer::OnSelectedTowerUpdated);
    if (RTSBuildController* controller = buildController.get()) {
        controller->BuildPlanned.Add(this, &RTSBuildPreviewer::OnBuildPlanned);
        controller->BuildCompleted.Add(this, &RTSBuildPreviewer::OnBuildEnded);
        controller->BuildCancelled.Add(this, &RTSBuildPreviewer::OnBuildEnded);
    }
    SaveFileManager::StateUpdated().Add(this, &RTSBuildPreviewer::OnSaveFileUpdated);
}

void RTSBuildPreviewer::OnDestroy() {
    // Before Start has run nothing has been subscribed, so there is nothing to detach.
    if (!setUp) return;
    if (Build* b = build.get())
        b->SelectedTowerUpdated.Remove(this, &RTSBuildPreviewer::OnSelectedTowerUpdated);
    if (RTSBuildController* controller = buildController.get()) {
        controller->BuildPlanned.Remove(this, &RTSBuildPreviewer::OnBuildPlanned);
        controller->BuildCompleted.Remove(this, &RTSBuildPreviewer::OnBuildEnded);
        controller->BuildCancelled.Remove(this, &RTSBuildPreviewer::OnBuildEnded);
    }
    SaveFileManager::StateUpdated().Remove(this, &RTSBuildPreviewer::OnSaveFileUpdated);
}

void RTSBuildPreviewer::OnSelectedTowerUpdated(int32_t tower) {
    if (tower < 0) {
        SetCurrentPreviewIndex(std::nullopt);
        return;
    }
    // Both copies are made together, so checking one map is enough. Selecting slot 2, then 0, then
    // 2 again makes two pairs, and the third selection reuses the first pair.
    if (!allPreviews.contains(tower)) {
        const Build* b = build.get();
        // The call names no slot, so the result belongs under this key only if Build is answering
        // for this tower at that moment.
        SceneObject* preview = b ? b->GetPreviewTemplate() : nullptr;
        // Nothing is stored in this case, so the next selection of the slot asks for a template
        // again.
        if (!preview) return;
        const std::string name = SceneObjectX::WithoutTemplate(preview->name());
        auto make = [&](const std::string& copyName, bool active) {
            SceneObject* copy =
                Instantiate(*preview, CursorCell(), Quaternion::identity(), previewsContainer.get());
            copy->SetName(copyName);
            RTSBuildPreview* component = copy->GetComponent<RTSBuildPreview>();
            // Lets the copy use the previewer's Build from the outset; its own Start looks the
            // Build up again through entity 0.
            if (component) component->build = build;
            copy->SetActive(active);
            return Handle<RTSBuildPreview>(component);
        };
        allPreviews[tower] = make(name, true);
        allFixedPreviews[tower] = make(name + "Fixed", false);
    }
    SetCurrentPreviewIndex(tower);
}

void RTSBuildPreviewer::SetCurrentPreviewIndex(std::optional<int32_t> index) {
    SetPreviewActive(allPreviews, currentPreviewIndex, false);
    currentPreviewIndex = index;
    if (!index) return;
    auto it = allPreviews.find(*index);
    if (it == allPreviews.end() || !it->second) return;
    // Moved before it is switched on, so that it does not appear on the cell where it was last
    // hidden.
    it->second->transform().SetPosition(CursorCell());
    it->second->sceneObject().SetActive(true);
}

void RTSBuildPreviewer::SetFixedPreviewIndex(std::optional<int32_t> index) {
    SetPreviewActive(allFixedPreviews, fixedPreviewIndex, false);
    fixedPreviewIndex = index;
    SetPreviewActive(allFixedPreviews, index, true);
}

void RTSBuildPreviewer::OnBuildPlanned(int32_t tower, Vector3 position) {
    // If slot 0's pinned copy is showing and slot 2 is planned, 0 is hidden and 2 shown. A slot of
    // -1 or one without copies pins nothing.
    SetFixedPreviewIndex(tower);
    auto it = allFixedPreviews.find(tower);
    if (it != allFixedPreviews.end() && it->second) it->second->Fix(position);
}

// Serves both the completed and the cancelled event. An arrival raises both, and the second call
// then finds the index already empty.
void RTSBuildPreviewer::OnBuildEnded() {
    SetFixedPreviewIndex(std::nullopt);
}

void RTSBuildPreviewer::OnSaveFileUpdated(SaveFile) {
    for (auto* previews : {&allPreviews, &allFixedPreviews}) {
        for (auto& [slot, preview] : *previews)
            if (preview) Object::Destroy(&preview->sceneObject());
        // The entries must go too: with the keys still present, OnSelectedTowerUpdated would take
        // the slot as made and never create copies from the new template.
        previews->clear();
    }
    currentPreviewIndex.reset();
    // The pinned copy is not shown again here; that takes another BuildPlanned.
    fixedPreviewIndex.reset();
    if (const Build* b = build.get()) OnSelectedTowerUpdated(b->SelectedTower());
}

}  // namespace Gravik

GRAVIK_REFLECT(Gravik::RTSBuildPreview, "RTSBuildPreview") {
    type.Base<engine::Behaviour>()
        .Field("CanBuildColor", &RTSBuildPreview::CanBuildColor)
        .Field("CannotBuildColor", &RTSBuildPreview::CannotBuildColor)
        .Field("Sprite", &RTSBuildPreview::Sprite)
        .Field("dontMove", &RTSBuildPreview::dontMove);
}

GRAVIK_REFLECT(Gravik::RTSBuildPreviewer, "RTSBuildPreviewer") {
    type.Base<engine::Behaviour>();
}
