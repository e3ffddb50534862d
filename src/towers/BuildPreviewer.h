#pragma once
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "towers/Build.h"

namespace engine {
class SpriteRenderer;
}

namespace Gravik {

// The marker on the cell where the held slot's tower would stand: white where it can be built, red
// where not. Lives on an object of its own, which it hides; registered under entity 0.
class BuildPreviewer : public engine::Behaviour {
public:
    static constexpr float updateDelay = 0.05f;
    static constexpr float holdDuration = 0.2f;

    // Selects the slot without an event and shows the marker after the hold time; a negative slot
    // deselects.
    void ShowPreview(int32_t tower);
    // Cancels a pending show, deselects without an event and hides the marker.
    void HidePreview();
    bool IsShown() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Show();
    void UpdatePositionAndColor();
    void OnTowerBuilt(int32_t entityID, int32_t towerIndex);
    void OnTowerBuildFailed(BuildError error);
    void OnIsGameplayInputEnabledChanged(bool enabled);

    engine::Handle<engine::SpriteRenderer> sprite;
    engine::Handle<Build> build;
    engine::Vector3 buildPosition;
    float updateTimer = 0.0f;
    engine::RoutineHandle showRoutine;
};

}  // namespace Gravik
