#pragma once
#include <cstdint>
#include <vector>

namespace Gravik {

// The layer groups that gameplay tests against.
struct LayerUtility {
    // New arrays on every call: callers may change them.
    static std::vector<int> GetWallLayers();
    static std::vector<int> GetWallAndPitLayers();
    static constexpr int32_t GetWallLayerMask() { return 0x8004000; }
    static constexpr int32_t GetWallAndPitLayerMask() { return 0x800C000; }

    static bool IsWallLayer(int layer);
    static bool IsWallOrPitLayer(int layer);
    static bool IsIgnoreLineOfSightLayer(int layer);
    // The layers a line of sight passes through.
    static const std::vector<int>& IgnoreLineOfSightLayers();

    // Gives the engine's layer table the names of the game's layers. Runs once from a static
    // initialiser of this library; calling it again is harmless.
    static void InstallLayerNames();
};

}  // namespace Gravik
