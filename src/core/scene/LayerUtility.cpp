/*
 * Answers which layers count as walls, pits or transparent to sight, and hands the enum's names to
 * the engine's layer table. The names are installed by a static initialiser, while the group
 * queries work from constants and need no set-up.
 */
#include "core/scene/LayerUtility.h"

#include <algorithm>

#include "core/scene/Layer.h"
#include "engine/scene/Layers.h"

namespace Gravik {

namespace {

// GetWallLayerMask and GetWallAndPitLayerMask repeat these numbers as literals: bits 14 and 27
// give 0x8004000, and bit 15 makes it 0x800C000. Change both together.
constexpr int kStaticWall = static_cast<int>(Layer::StaticWall);
constexpr int kDynamicWall = static_cast<int>(Layer::DynamicWall);
constexpr int kPit = static_cast<int>(Layer::Pit);

// Scenes and masks name layers from the first frame on, so the names go in before main.
[[maybe_unused]] const bool namesInstalled = (LayerUtility::InstallLayerNames(), true);

}  // namespace

std::vector<int> LayerUtility::GetWallLayers() {
    return {kStaticWall, kDynamicWall};
}

std::vector<int> LayerUtility::GetWallAndPitLayers() {
    return {kStaticWall, kDynamicWall, kPit};
}

bool LayerUtility::IsWallLayer(int layer) {
    return layer == kStaticWall || layer == kDynamicWall;
}

bool LayerUtility::IsWallOrPitLayer(int layer) {
    return IsWallLayer(layer) || layer == kPit;
}

bool LayerUtility::IsIgnoreLineOfSightLayer(int layer) {
    const std::vector<int>& layers = IgnoreLineOfSightLayers();
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

const std::vector<int>& LayerUtility::IgnoreLineOfSightLayers() {
    // Built on the first call and then shared, so the returned reference stays valid between
    // calls.
    static const std::vector<int> layers{static_cast<int>(Layer::Shield)};
    return layers;
}

void LayerUtility::InstallLayerNames() {
    for (const auto& [name, layer] : engine::EnumEntries<Layer>())
        engine::LayerMask::SetLayerName(static_cast<int>(layer), name);
}

}  // namespace Gravik
