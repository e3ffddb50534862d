#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/values/Vector2Short.h"
#include "engine/base/VectorInt.h"
#include "engine/scene/Handle.h"
#include "engine/tilemap/TileAsset.h"
#include "world/TileEnums.h"

namespace Gravik {

// The stored form of a level's tiles: a palette of tile assets (written as their asset
// identifiers), and per export layer the cells and the palette index of each cell's tile.
struct TilemapSerializeData {
    std::vector<engine::Handle<engine::TileAsset>> Tiles;
    std::map<uint8_t, std::vector<Vector2Short>> Positions;
    std::map<uint8_t, std::vector<int16_t>> TileIndices;
};

// A level's tiles in memory: per export layer, the tiles and the cells they go in, i-th to i-th.
class TilemapData {
public:
    std::map<TileExportLayer, std::vector<engine::Handle<engine::TileAsset>>> Tiles;
    std::map<TileExportLayer, std::vector<engine::Vector3Int>> Positions;
    TilemapSerializeData serializeData;

    // Cells keep the low 16 bits of x and y; z is dropped.
    std::vector<uint8_t> GetBytes();

    // Bytes that cannot be decoded give an empty record; bytes cut short or broken off part-way
    // keep every layer read whole before the damage. What could be read of damaged data is
    // kept: a palette identifier no asset answers to, or an index outside the palette, leaves that
    // entry's tile empty (null), so the lists stay parallel. Each problem is added to `problems`
    // as one line naming the field; nothing is logged here (the caller knows the file).
    static TilemapData FromBytes(std::span<const uint8_t> bytes,
                                 std::vector<std::string>* problems = nullptr);
};

}  // namespace Gravik
