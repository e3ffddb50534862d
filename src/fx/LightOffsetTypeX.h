#pragma once
#include "engine/base/Vector2.h"
#include "world/TileEnums.h"

namespace Gravik {

// Where a tile's light and its glow sit relative to the cell, one row per offset type.
struct LightOffsetSetting {
    engine::Vector2 LightSourceOffset = engine::Vector2::zero();
    engine::Vector2 LightGlowOffset = engine::Vector2::zero();
    bool HideGlow = false;
};

// The light-offset table belongs to the light effects, which are not built yet: until they are,
// every type places its light and glow on the cell itself and shows the glow.
struct LightOffsetTypeX {
    static LightOffsetSetting GetSettings(LightOffsetType type);
    static engine::Vector2 GetLightSourceOffset(LightOffsetType type) {
        return GetSettings(type).LightSourceOffset;
    }
    static engine::Vector2 GetLightGlowOffset(LightOffsetType type) {
        return GetSettings(type).LightGlowOffset;
    }
    static bool ShouldHideGlow(LightOffsetType type) { return GetSettings(type).HideGlow; }
};

}  // namespace Gravik
