/*
 * Shows and hides a building's roof by recolouring its tiles and sprites, and switches the lights
 * around it to match. Start finds the building tile maps, flood fills the cells that belong to
 * this roof, sorts the lights under them into interior and exterior, and then applies the first
 * visibility. Later calls to SetRoofVisibility recolour at once or run one reusable tween, and
 * announce the new state through an event. The cell list found at the start is shared by the light
 * test and by the colour reads and writes.
 */
#include "world/Roof.h"

#include <algorithm>

#include "combat/Tag.h"
#include "core/scene/ComponentX.h"
#include "core/scene/TransformX.h"
#include "engine/base/Bounds.h"
#include "engine/light/Light2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "shared/EntityManager.h"
#include "world/TilemapUtility.h"

using engine::Color;
using engine::Tilemap;
using engine::Vector3Int;
using namespace Gravik;

namespace Gravik {

// One event serves all roofs and carries just the visibility, not which roof changed. The
// function-local static is created on first use, so subscribing does not depend on start-up order.
engine::Event<bool>& Roof::OnVisibilityChanged() {
    static engine::Event<bool> event;
    return event;
}

void Roof::Start() {
    started_ = true;
    engine::SceneObject* root = ComponentX::GetByName(this, "Tilemap");
    if (!root) root = TilemapUtility::GetTilemapRoot();
    if (root) {
        for (engine::Transform* child : TransformX::GetChildren(root->transform()))
            if (child->name().find("Building") != std::string::npos)
                if (auto* map = child->sceneObject().GetComponent<Tilemap>())
                    buildingTilemaps_.push_back(map);
    }
    // Without building maps the roof counts as started, but no lights are gathered and no first
    // visibility is applied.
    if (buildingTilemaps_.empty()) return;
    // This map alone turns world positions into cells, and those cells are then looked up in every
    // building map, so the maps need a common grid.
    const Tilemap& first = *buildingTilemaps_.front();
    FloodFill(TilemapX::CellNearPosition(first, transform().position()), false);
    // Parts that do not touch the main area need a starting cell of their own; cells already
    // filled are skipped.
    for (engine::Transform* part : TransformX::GetChildren(transform()))
        if (part->name().find("RoofPart") != std::string::npos)
            FloodFill(TilemapX::CellNearPosition(first, part->position()), false);
    // Has to follow the fills, because Covers reads their cells, and precede the first visibility,
    // which switches the collected lights.
    CollectLights();
    // Forced, so colours and lights are applied even if the roof already reports the wanted state.
    SetRoofVisibility(!StartNotVisible, true, true);
}

namespace {

// The registry keys a light under its own kind, so each kind is asked for; a light registered
// under more than one key counts once.
std::vector<engine::Light2D*> RegisteredLights(const Roof& roof) {
    std::vector<engine::Light2D*> lights;
    auto add = [&lights](const auto& found) {
        for (engine::Light2D* light : found)
            if (std::find(lights.begin(), lights.end(), light) == lights.end()) lights.push_back(light);
    };
    add(EntityManager::GetAll<engine::Light2D>(roof));
    add(EntityManager::GetAll<engine::PointLight2D>(roof));
    add(EntityManager::GetAll<engine::SpriteLight2D>(roof));
    add(EntityManager::GetAll<engine::GlobalLight2D>(roof));
    return lights;
}

// Boxes stand for whole columns of the level: only x and y decide.
constexpr float kLightDepth = 999.0f;

}  // namespace

// Cell (3, 2) covers x from 2.5 to 3.5 and y from 1.5 to 2.5. Sprite renderers extend the roof
// beyond its tiles, and empty handles among them are skipped.
bool Roof::Covers(const engine::Vector3& point) const {
    // Centred on the cell's integer coordinates, not on its middle.
    for (const Vector3Int& cell : positions_)
        if (engine::Bounds({static_cast<float>(cell.x), static_cast<float>(cell.y), 0}, {1, 1, kLightDepth})
                .Contains(point))
            return true;
    for (const auto& renderer : SpriteRenderers) {
        if (!renderer) continue;
        engine::Bounds bounds = renderer->bounds();
        // Gives the sprite box the same depth as the cell boxes, so a light's z does not rule it
        // out.
        bounds.extents.z = kLightDepth * 0.5f;
        if (bounds.Contains(point)) return true;
    }
    return false;
}

void Roof::CollectLights() {
    for (engine::Light2D* light : RegisteredLights(*this)) {
        engine::SceneObject* entity = EntityManager::Get(*light);
        // A light the player carries must not be switched by the roof the player happens to start
        // under.
        if (Tag::IsPlayer(*entity)) continue;
        if (!Covers(light->transform().position())) continue;
        // The name of the topmost ancestor decides the group; a light under any other root counts
        // as interior.
        auto& lights = light->transform().root().name() == buildingExteriorLightsRoot ? exteriorLights_
                                                                                      : interiorLights_;
        lights.emplace_back(entity);
    }
}

// Collects the connected cells that have a tile in some building map. Going up from a roof cell
// requires another roof cell, which stops the fill from climbing over the roof into a wall behind
// it: with a roof at (5, 6) and a wall at (5, 7), the step up is refused. Sideways and downward
// steps accept either kind.
void Roof::FloodFill(const Vector3Int& start, bool startMustBeRoof) {
    // Depth first in the recursive order (up, then down, left, right), on an explicit stack so a
    // large building cannot overflow the call stack.
    struct Step {
        Vector3Int cell;
        bool mustBeRoof;
    };
    std::vector<Step> stack{{start, startMustBeRoof}};
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (std::find(positions_.begin(), positions_.end(), step.cell) != positions_.end()) continue;
        Tilemap* map = nullptr;
        // The first map with a tile here decides whether the cell is roof, so the order of
        // buildingTilemaps_ matters where maps overlap.
        for (Tilemap* m : buildingTilemaps_)
            if (m->HasTile(step.cell)) {
                map = m;
                break;
            }
        if (!map) continue;
        const bool isRoof = map->name().find("Roof") != std::string::npos;
        // A refused cell is not recorded, so the fill can still reach it from another side.
        if (!isRoof && step.mustBeRoof) continue;
        positions_.push_back(step.cell);
        // Pushed in reverse, since the stack takes the last one first.
        stack.push_back({step.cell + Vector3Int(1, 0, 0), false});
        stack.push_back({step.cell + Vector3Int(-1, 0, 0), false});
        stack.push_back({step.cell + Vector3Int(0, -1, 0), false});
        stack.push_back({step.cell + Vector3Int(0, 1, 0), isRoof});
    }
}

void Roof::SetRoofVisibility(bool setVisible, bool instant, bool force) {
    if (!force && Visible() == setVisible) return;
    // Before Start there are no cells to colour, so the wish is stored in StartNotVisible for
    // Start to apply, and no event is sent yet.
    if (!started_) {
        StartNotVisible = !setVisible;
        return;
    }
    visible_ = setVisible;
    const Color target = visible_ ? showColor : hideColor;
    const Color from = visible_ ? hideColor : showColor;
    if (instant) {
        // A fade still running would overwrite the colour set next.
        roofTweener_.Kill();
        SetRoofColor(target);
        UpdateInteriorLights();
        UpdateExteriorLights();
    } else {
        // The lights that must go dark go at once; the others come on after the fade.
        if (visible_)
            UpdateInteriorLights();
        else
            UpdateExteriorLights();
        if (!roofTweener_) {
            // The callbacks hold a handle instead of this, so they can tell when the roof is gone.
            engine::Handle<Roof> self(this);
            roofTweener_ = engine::Tweens::To([self] { return self ? self->GetRoofColor() : hideColor; },
                                              [self](Color c) {
                                                  if (self) self->SetRoofColor(c);
                                              },
                                              target, fadeDuration)
                               .SetEase(engine::Ease::InOutQuart)
                               .SetAutoKill(false)
                               .OnComplete([self] {
                                   if (!self) return;
                                   // Reads the state at completion, not the one the fade was
                                   // created for, because the same tween serves both directions.
                                   if (self->visible_)
                                       self->UpdateExteriorLights();
                                   else
                                       self->UpdateInteriorLights();
                               })
                               .SetTarget(*this);
        } else if (roofTweener_.IsPlaying()) {
            // A change in mid-fade turns the tween round from its current colour instead of
            // jumping to an end.
            if (roofTweener_.IsBackwards())
                roofTweener_.PlayForward();
            else
                roofTweener_.PlayBackwards();
        } else {
            // A tween at rest may have been set up for the other direction, so both ends are
            // renewed before it restarts.
            roofTweener_.ChangeStartValue(from);
            roofTweener_.ChangeEndValue(target);
            roofTweener_.Restart();
            roofTweener_.Play();
        }
    }
    // Sent as the change begins, not when the fade ends, and also for a forced call that changes
    // nothing.
    OnVisibilityChanged().Invoke(visible_);
}

// Colours the tile in each map that has one at a cell, so stacked layers fade together.
void Roof::SetRoofColor(const Color& color) {
    for (Tilemap* map : buildingTilemaps_)
        for (const Vector3Int& cell : positions_)
            if (map->HasTile(cell)) map->SetColor(cell, color);
    for (const auto& renderer : SpriteRenderers)
        if (renderer) renderer->color = color;
}

// SetRoofColor gives the tiles one colour, so the first tile found speaks for the whole roof; with
// no tile the answer is hideColor.
Color Roof::GetRoofColor() const {
    for (const Vector3Int& cell : positions_)
        for (Tilemap* map : buildingTilemaps_)
            if (map->HasTile(cell)) return map->GetColor(cell);
    return hideColor;
}

void Roof::UpdateLights(std::vector<engine::Handle<engine::SceneObject>>& lights, bool active) {
    for (size_t i = 0; i < lights.size();) {
        if (!lights[i]) {
            // The index stays put after an erase, because the next light has moved into this slot.
            lights.erase(lights.begin() + static_cast<long>(i));
            continue;
        }
        lights[i]->SetActive(active);
        ++i;
    }
}

}  // namespace Gravik

GRAVIK_REFLECT(Roof, "Roof") {
    type.Base<engine::Behaviour>()
        .Field("StartNotVisible", &Roof::StartNotVisible)
        .Field("SpriteRenderers", &Roof::SpriteRenderers);
}
