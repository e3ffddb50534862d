/*
 * Removes tiles at marked locations during play and brings the rest of the scene in line with the
 * gap. A request goes from a component's child objects to the one registered manager, which finds
 * each location's tile map by layer name, clears the cell, and starts its effect and sound. Wall
 * cells are collected on the way and opened in the path graph as one work item after the loop. The
 * manager must have run Awake before a request can succeed, while its map table is filled on
 * demand. The trigger component that deletes whole objects is separate from this path.
 */
#include "world/Destruction.h"

#include <algorithm>

#include "ai/PathGraphUtility.h"
#include "audio/SoundUtility.h"
#include "core/collections/EnumUtility.h"
#include "core/scene/ComponentX.h"
#include "core/scene/TransformX.h"
#include "core/values/Vector3X.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/light/LightCollider2D.h"
#include "engine/path/GridGraph.h"
#include "engine/path/PathSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BaseTile.h"
#include "world/TilemapUtility.h"

using engine::Vector3;
using engine::Vector3Int;
using namespace Gravik;

namespace Gravik {

namespace {

// Every destroyed wall cell walkable with tag None, then the links of those nodes and their
// in-grid neighbours recomputed once each.
void OpenWalls(const std::vector<Vector3>& positions) {
    engine::GridGraph* graph = PathGraphUtility::GetGraph();
    if (!graph) return;
    std::vector<engine::GridNode*> touched;
    for (const Vector3& p : positions) {
        engine::GridNode* node = PathGraphUtility::GetNode(p);
        if (!node) continue;
        // All cells are opened in this loop before any links are recomputed below, since a link
        // between two destroyed cells depends on both being walkable.
        node->walkable = true;
        node->tag = 0;
        touched.push_back(node);
        for (int d = 0; d < 8; ++d)
            if (engine::GridNode* n =
                    graph->GetNode(node->x + engine::GridDirections::dx[static_cast<size_t>(d)],
                                   node->y + engine::GridDirections::dy[static_cast<size_t>(d)]))
                touched.push_back(n);
    }
    // Neighbourhoods overlap, so duplicates are dropped: two side-by-side cells away from the
    // grid's edge push 18 entries, which come down to the 12 nodes of a 4 by 3 block.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (engine::GridNode* node : touched) graph->RecalculateConnections(*node);
    graph->NodesChanged();
    GravikRVONavmesh::InitializeGraphObstacles();
}

// How long a break effect plays, in game seconds: its longest particle system's start delay,
// emission and the life of the last particles emitted. A looping system counts one cycle (a break
// plays once); an effect without particle systems has nothing to play.
float EffectLength(const engine::SceneObject& effect) {
    float longest = 0.0f;
    for (const engine::ParticleSystem* system :
         effect.GetComponentsInChildren<engine::ParticleSystem>(true)) {
        const auto& main = system->main;
        // A speed of zero or less counts as 1, which avoids dividing by zero. Delay 0.5, duration
        // 1 and lifetime 1.5 at speed 2 give 3 / 2 = 1.5 seconds.
        const float speed = main.simulationSpeed > 0.0f ? main.simulationSpeed : 1.0f;
        longest = std::max(longest, (main.startDelay + main.duration + main.startLifetime) / speed);
    }
    return longest;
}

}  // namespace

void DestroyTilesAtLocations::DestroyTiles() {
    ComponentX::DoIn(
        this, [this](const CallArgs&) { DestroyTilesNow(); }, Delay);
}

void DestroyTilesAtLocations::DestroyTilesNow() {
    DestructionManager::DestroyTilesAtTransforms(TransformX::GetChildren(transform()));
    // Set here and not in DestroyTiles, so a removal still waiting for its Delay does not yet read
    // as done.
    isDestroyed_ = true;
}

void DestroyTilesAtLocations::Start() {
    // SetIsDestroyed only stores the flag, so a restored value takes effect here.
    if (isDestroyed_) DestroyTilesNow();
}

std::string DestructionManager::EffectTemplatePath(Gravik::DestructionType type) {
    if (type == Gravik::DestructionType::None) return {};
    return "Prefabs/DestructionParticles/" + EnumUtility::GetName(type).value_or("") +
           "DestructionParticlePrefab";
}

std::string DestructionManager::SoundGroup(Gravik::DestructionType type) {
    switch (type) {
        case Gravik::DestructionType::Wood:
            return "ObjectCrateDie";
        case Gravik::DestructionType::Stone:
            return "ObjectTileStoneDie";
        case Gravik::DestructionType::Grass:
            return "ObjectShrubDie";
        default:
            return {};
    }
}

void DestructionManager::Awake() {
    // The first manager to wake stays; a later one removes only its own component, not the object
    // it sits on.
    if (instance_ && instance_.get() != this) {
        Destroy(this);
        return;
    }
    instance_ = this;
}

void DestructionManager::Start() {
    FindTilemaps();
}

void DestructionManager::OnDestroy() {
    // A surplus manager going away must not clear the handle to the one in use.
    if (instance_.get() == this) instance_.Reset();
}

void DestructionManager::FindTilemaps() {
    allTilemaps_.clear();
    engine::SceneObject* root = ComponentX::GetByName(this, "Tilemap");
    if (!root) root = TilemapUtility::GetTilemapRoot();
    if (!root) return;
    grid_ = root->GetComponent<engine::Grid>();
    // The key is the map object's name, which must equal a TileLayer name for DestroyTilesInternal
    // to find it; of two maps with one name the later wins.
    for (engine::Tilemap* map : root->GetComponentsInChildren<engine::Tilemap>())
        allTilemaps_[map->name()] = map;
}

void DestructionManager::DestroyTilesAtTransforms(const std::vector<engine::Transform*>& transforms) {
    DestructionManager* manager = Instance();
    if (!manager) {
        engine::Log::Error("WORLD: no DestructionManager in the scene; the tiles stay");
        return;
    }
    manager->DestroyTilesInternal(transforms);
}

void DestructionManager::DestroyTilesInternal(const std::vector<engine::Transform*>& transforms) {
    // Covers a request that arrives before this manager's Start, such as from a restored
    // DestroyTilesAtLocations whose Start runs first.
    if (allTilemaps_.empty()) FindTilemaps();
    std::vector<Vector3> walkable;
    for (engine::Transform* location : transforms) {
        if (!location) continue;
        const Vector3 p = location->position();
        auto* target = location->sceneObject().GetComponent<DestructionLocation>();
        const Gravik::TileLayer layer = target ? target->TargetLayer : Gravik::TileLayer::WallsAndProps;
        const std::string layerName = EnumUtility::GetName(layer).value_or("");
        auto found = allTilemaps_.find(layerName);
        if (found == allTilemaps_.end() || !found->second) {
            engine::Log::Error(
                "WORLD: no tile map named " + layerName + " for the location " + location->name(), location);
            continue;
        }
        engine::Tilemap& map = *found->second;
        const Vector3Int cell = TilemapX::CellNearPosition(map, p);
        BaseTile* tile = map.GetTile<BaseTile>(cell);
        // A cell without a BaseTile is skipped whole, so a second location in the same cell brings
        // no second effect or sound.
        if (!tile) continue;
        const Gravik::DestructionType type = tile->DestructionType;
        map.SetTile(cell, nullptr);
        if (type != Gravik::DestructionType::None) {
            if (auto* effect = engine::Resources::Load<engine::SceneObject>(EffectTemplatePath(type))) {
                // The copy goes once it has played, or every break would stay in the scene.
                engine::SceneObject* played = engine::Instantiate(*effect, p, engine::Quaternion::identity());
                if (played) engine::Object::Destroy(played, EffectLength(*played));
            }
            SoundUtility::PlaySound3DAtVector3AndForget(SoundGroup(type), p);
        }
        // Walls of type None reach this too: they break without effect or sound but still open
        // their cell. Other layers leave the path graph's cells as they are.
        if (layer == Gravik::TileLayer::WallsAndProps &&
            std::find(walkable.begin(), walkable.end(), p) == walkable.end())
            walkable.push_back(p);
    }
    // The positions are copied into the work item, so it does not depend on this local still
    // existing when it runs.
    if (engine::PathSystem* paths = engine::PathSystem::active())
        paths->AddWorkItem([walkable](engine::PathSystem&) { OpenWalls(walkable); });
    else
        engine::Log::Error(
            "WORLD: no path-finding object in the scene; destroyed walls stay closed in the graph");
    // Light and shadow follow the new walls.
    if (engine::TilemapLightCollider2D* light = TilemapUtility::GetLightTilemapCollider2D()) light->Rebuild();
}

// Whatever enters sets this off. The object and its companions get the same Delay, and empty
// entries are skipped.
void DestroyOnTrigger::OnTriggerEnter2D(engine::Collider2D&) {
    Destroy(&sceneObject(), Delay);
    for (const auto& other : Others)
        if (other) Destroy(other.get(), Delay);
}

}  // namespace Gravik

GRAVIK_REFLECT(DestructionLocation, "DestructionLocation") {
    type.Base<engine::Behaviour>().Field("TargetLayer", &DestructionLocation::TargetLayer);
}

GRAVIK_REFLECT(DestroyTilesAtLocations, "DestroyTilesAtLocations") {
    type.Base<engine::Behaviour>()
        .Field("Delay", &DestroyTilesAtLocations::Delay)
        .Property("IsDestroyed", &DestroyTilesAtLocations::IsDestroyed,
                  &DestroyTilesAtLocations::SetIsDestroyed);
}

GRAVIK_REFLECT(DestructionManager, "DestructionManager") {
    type.Base<engine::Behaviour>();
}

GRAVIK_REFLECT(DestroyOnTrigger, "DestroyOnTrigger") {
    type.Base<engine::Behaviour>()
        .Field("Delay", &DestroyOnTrigger::Delay)
        .Field("Others", &DestroyOnTrigger::Others);
}
