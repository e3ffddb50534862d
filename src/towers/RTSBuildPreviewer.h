#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Gravik {

class Build;
class RTSBuildController;
class SaveFile;

// On each preview template: follows the pointer's cell, unless pinned, tinted by whether the selected
// tower can be built at the pointer.
class RTSBuildPreview : public engine::Behaviour {
public:
    engine::Color CanBuildColor{1, 1, 1, 0.5f};
    engine::Color CannotBuildColor{1, 0, 0, 0.5f};
    engine::Handle<engine::SpriteRenderer> Sprite;
    engine::Handle<Build> build;
    bool dontMove = false;

    // Pins it at the position's cell; Unfix lets it follow the pointer again.
    void Fix(engine::Vector3 position);
    void Unfix();

    void Start() override;
    void Update() override;
};

// The point-and-click previews on the hero: the selected slot's preview under the pointer and a
// pinned copy on the planned cell, both under the TowerPreviews container. Rebuilt when the save
// changes, so they match the equipped towers.
class RTSBuildPreviewer : public engine::Behaviour {
public:
    engine::Handle<Build> build;
    engine::Handle<RTSBuildController> buildController;
    engine::Handle<engine::Transform> previewsContainer;
    std::map<int32_t, engine::Handle<RTSBuildPreview>> allPreviews;
    std::map<int32_t, engine::Handle<RTSBuildPreview>> allFixedPreviews;

    std::optional<int32_t> CurrentPreviewIndex() const { return currentPreviewIndex; }
    std::optional<int32_t> FixedPreviewIndex() const { return fixedPreviewIndex; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnSelectedTowerUpdated(int32_t tower);
    void OnBuildPlanned(int32_t tower, engine::Vector3 position);
    void OnBuildEnded();
    void OnSaveFileUpdated(SaveFile saveFile);
    void SetCurrentPreviewIndex(std::optional<int32_t> index);
    void SetFixedPreviewIndex(std::optional<int32_t> index);

    std::optional<int32_t> currentPreviewIndex;
    std::optional<int32_t> fixedPreviewIndex;
    bool setUp = false;
};

}  // namespace Gravik
