#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class Tilemap;
}  // namespace engine

namespace Gravik {

// A building's roof: finds the building's cells on the building tile maps by flood fill and
// fades them (and its extra pictures) out to show the interior, or back in.
class Roof : public engine::Behaviour {
public:
    static constexpr const char* buildingExteriorLightsRoot = "BuildingExteriorLights";
    static constexpr float fadeDuration = 0.3f;
    static constexpr engine::Color showColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color hideColor{0.0f, 0.0f, 0.0f, 0.0f};

    // Raised by any roof with its new visibility.
    static engine::Event<bool>& OnVisibilityChanged();

    bool StartNotVisible = false;
    std::vector<engine::Handle<engine::SpriteRenderer>> SpriteRenderers;

    bool Visible() const { return started_ ? visible_ : !StartNotVisible; }
    bool NotVisible() const { return !Visible(); }
    void SetStartNotVisible(bool value) { StartNotVisible = value; }

    void ShowRoof() { SetRoofVisibility(true, false, false); }
    void HideRoof() { SetRoofVisibility(false, false, false); }
    void ShowRoofNow() { SetRoofVisibility(true, true, false); }
    void HideRoofNow() { SetRoofVisibility(false, true, false); }
    void SetRoofVisibility(bool setVisible, bool instant, bool force);

    // The building's cells, in the order found; the maps they are on.
    const std::vector<engine::Vector3Int>& Positions() const { return positions_; }
    const std::vector<engine::Tilemap*>& BuildingTilemaps() const { return buildingTilemaps_; }
    bool IsFading() const { return roofTweener_.IsPlaying(); }
    const std::vector<engine::Handle<engine::SceneObject>>& InteriorLights() const { return interiorLights_; }
    const std::vector<engine::Handle<engine::SceneObject>>& ExteriorLights() const { return exteriorLights_; }

    engine::Color GetRoofColor() const;
    void SetRoofColor(const engine::Color& color);

    void Start() override;

private:
    void FloodFill(const engine::Vector3Int& cell, bool mustBeRoof);
    // Sorts the registered lights standing on the building's cells or pictures into interior and
    // exterior lights, once, at start.
    void CollectLights();
    bool Covers(const engine::Vector3& point) const;
    void UpdateLights(std::vector<engine::Handle<engine::SceneObject>>& lights, bool active);
    void UpdateInteriorLights() { UpdateLights(interiorLights_, !visible_); }
    void UpdateExteriorLights() { UpdateLights(exteriorLights_, visible_); }

    std::vector<engine::Tilemap*> buildingTilemaps_;
    std::vector<engine::Handle<engine::SceneObject>> interiorLights_;
    std::vector<engine::Handle<engine::SceneObject>> exteriorLights_;
    std::vector<engine::Vector3Int> positions_;
    engine::TweenHandle roofTweener_;
    bool visible_ = true;
    bool started_ = false;
};

}  // namespace Gravik
