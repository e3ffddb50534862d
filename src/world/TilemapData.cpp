/*
 * Turns a level's per-layer tile and cell lists into compact bytes and back. GetBytes gathers the
 * distinct tiles into a palette and stores each tile as an index into it; FromBytes looks the
 * indices up again and fills new lists. Both hand the serializer a resolver that swaps tile assets
 * for their identifiers. Reading carries on past damage where it can and describes the problems in
 * lines of text.
 */
#include "world/TilemapData.h"

#include <optional>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/io/Serializer.h"
#include "engine/reflect/ReferenceResolver.h"
#include "engine/reflect/Reflect.h"

using engine::Handle;
using engine::TileAsset;
using namespace Gravik;

namespace Gravik {

namespace {

// Names tile assets by their asset identifier, and finds them again by it. An identifier that no
// asset answers to resolves to none and is remembered, so the reader can say which.
class TileGuidResolver : public engine::IStringReferenceResolver {
public:
    std::vector<std::string> unknown;

    // A null value fails the cast and is refused, like an asset without an identifier.
    bool CanReference(const engine::Object* value, std::string& id) override {
        const auto* asset = dynamic_cast<const engine::Asset*>(value);
        if (!asset || !asset->AssetGuid()) return false;
        id = *asset->AssetGuid();
        return true;
    }
    // Answers true even when nothing is found, with a null value, so the palette keeps an entry
    // for it and the indices after it still point at the right tiles.
    bool TryResolveReference(const std::string& id, engine::Object*& value) override {
        value = engine::Resources::FindByGuid(id);
        if (!value) unknown.push_back(id);
        return true;
    }
};

}  // namespace

std::vector<uint8_t> TilemapData::GetBytes() {
    // Start afresh: leftovers of an earlier call would shift the palette and double the lists.
    serializeData = TilemapSerializeData();
    std::unordered_map<const TileAsset*, int16_t> palette;
    // The size is read before the tile is appended, so it is the tile's own index. Tiles A, B, A
    // give the palette A, B and the indices 0, 1, 0. A null tile gets an entry too, which keeps
    // indices and cells parallel.
    for (const auto& [layer, tiles] : Tiles)
        for (const auto& tile : tiles)
            if (palette.emplace(tile.get(), static_cast<int16_t>(serializeData.Tiles.size())).second)
                serializeData.Tiles.push_back(tile);
    for (const auto& [layer, cells] : Positions) {
        auto& out = serializeData.Positions[static_cast<uint8_t>(layer)];
        out.reserve(cells.size());
        for (const auto& c : cells) out.emplace_back(c.x, c.y);
    }
    // The lookup with at() finds each tile, since the first loop went over these same lists.
    for (const auto& [layer, tiles] : Tiles) {
        auto& out = serializeData.TileIndices[static_cast<uint8_t>(layer)];
        out.reserve(tiles.size());
        for (const auto& tile : tiles) out.push_back(palette.at(tile.get()));
    }
    TileGuidResolver resolver;
    // The palette first, then the cells, then the indices: a copy cut short keeps every layer
    // whose indices were written whole before the cut.
    return engine::Serializer::SerializeInFieldOrder(serializeData, engine::DataFormat::Binary, &resolver);
}

TilemapData TilemapData::FromBytes(std::span<const uint8_t> bytes, std::vector<std::string>* problems) {
    auto report = [&](std::string line) {
        if (problems) problems->push_back(std::move(line));
    };
    TilemapData data;
    TileGuidResolver resolver;
    std::optional<engine::JsonCut> cut;
    auto stored = engine::Serializer::TryDeserializePrefix<TilemapSerializeData>(
        bytes, engine::DataFormat::Binary, &resolver, cut);
    if (cut)
        report(engine::Format(
            "the data breaks off at byte {0} of {1}, in {2} ({3}); what came before is kept", cut->offset,
            bytes.size(), cut->path.empty() ? "the top level" : cut->path, cut->error));
    // A cut and a failure are separate: after a cut there may still be a value to use, so only a
    // missing value ends the read here.
    if (!stored) {
        report("cannot be decoded: " + stored.Error());
        return data;
    }
    for (const std::string& id : resolver.unknown)
        report("Tiles: no tile asset has the identifier '" + id + "'");
    const TilemapSerializeData& s = stored.Value();
    const int paletteSize = static_cast<int>(s.Tiles.size());
    // Keys are unsigned, so an upper bound is enough: 16 passes, 17 is reported and skipped.
    auto known = [&](uint8_t key, const char* field) {
        if (key <= static_cast<uint8_t>(TileExportLayer::BuildingWallProps)) return true;
        report(engine::Format("{0}: layer {1} is no export layer; its cells are left out", field, key));
        return false;
    };
    for (const auto& [key, indices] : s.TileIndices) {
        if (!known(key, "TileIndices")) continue;
        auto& tiles = data.Tiles[static_cast<TileExportLayer>(key)];
        tiles.reserve(indices.size());
        int outside = 0;
        for (int16_t i : indices) {
            // An index outside still adds an empty tile, or later tiles would slide onto the wrong
            // cells: with 3 palette entries, 0, 5, 2 gives tile 0, empty, tile 2. The test for
            // below zero has to come before the cast to size_t.
            if (i < 0 || i >= paletteSize) {
                ++outside;
                tiles.emplace_back();
            } else {
                tiles.push_back(s.Tiles[static_cast<size_t>(i)]);
            }
        }
        if (outside > 0)
            report(engine::Format("TileIndices[{0}]: {1} indices lie outside the palette of {2} tiles", key,
                                  outside, paletteSize));
    }
    for (const auto& [key, cells] : s.Positions) {
        if (!known(key, "Positions")) continue;
        auto& out = data.Positions[static_cast<TileExportLayer>(key)];
        out.reserve(cells.size());
        for (const Vector2Short& c : cells) out.emplace_back(c.X, c.Y, 0);
    }
    if (cut) {
        // Say which layers the cut took, by the half of each that survived.
        for (const auto& [layer, cells] : data.Positions)
            if (!data.Tiles.contains(layer))
                report(engine::Format("TileIndices[{0}]: lost to the cut; the layer's {1} cells stay empty",
                                      static_cast<int>(layer), cells.size()));
        for (const auto& [layer, tiles] : data.Tiles)
            if (!data.Positions.contains(layer))
                report(engine::Format("Positions[{0}]: lost to the cut; the layer's {1} tiles are not set",
                                      static_cast<int>(layer), tiles.size()));
    }
    return data;
}

}  // namespace Gravik

// Keep this order: GetBytes writes in field order and counts on the palette and the cells coming
// before the indices.
GRAVIK_REFLECT(TilemapSerializeData, "TilemapSerializeData") {
    type.Field("Tiles", &TilemapSerializeData::Tiles)
        .Field("Positions", &TilemapSerializeData::Positions)
        .Field("TileIndices", &TilemapSerializeData::TileIndices);
}
