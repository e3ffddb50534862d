/*
 * Checks that tile layers survive being turned into bytes and read back, and that damaged bytes
 * yield the readable part plus a list of problems. Each test fills the Tiles and Positions maps by
 * layer, calls GetBytes, which also leaves the stored record in serializeData, and passes the
 * bytes, whole or altered, to FromBytes. Tiles are stored as indices into a palette of assets, so
 * the fixture first writes two asset files with fixed identifiers and loads them for the reader to
 * find again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "EngineTest.h"
#include "engine/assets/Resources.h"
#include "engine/io/Serializer.h"
#include "world/PlainTiles.h"
#include "world/TilemapData.h"

using namespace engine;
using namespace Gravik;

namespace {

// These go into the asset files, and the wall's is later looked for in the problem text.
constexpr const char* kFloorGuid = "0000000000000000000000000000f100";
constexpr const char* kWallGuid = "0000000000000000000000000000a110";

class TilemapDataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content.Write("Resources/Tiles/Floor.json",
                      std::string(R"({"$type": "SimpleTile", "$guid": ")") + kFloorGuid + R"("})");
        content.Write("Resources/Tiles/Wall.json", std::string(R"({"$type": "SimpleTile", "$guid": ")") +
                                                       kWallGuid + R"(", "TileLayer": 2})");
        floor = Resources::Load<SimpleTile>("Tiles/Floor");
        wall = Resources::Load<SimpleTile>("Tiles/Wall");
        // Stops here if either asset failed to load, since null tiles would make the later
        // comparisons meaningless.
        ASSERT_TRUE(floor && wall);
    }
    void TearDown() override {
        Resources::UnloadAll();
        EngineTest::TearDown();
    }
    ContentFolder content;
    SimpleTile* floor = nullptr;
    SimpleTile* wall = nullptr;
};

TEST_F(TilemapDataTest, WrittenAndReadBackEqualWithOnePaletteEntryPerAsset) {
    TilemapData data;
    data.Tiles[TileExportLayer::GroundAndPits_0] = {floor, floor, wall};
    data.Positions[TileExportLayer::GroundAndPits_0] = {{-5, 3, 0}, {7, -2, 0}, {4, 4, 9}};
    data.Tiles[TileExportLayer::WallsAndProps] = {wall, floor};
    // Coordinates come back as signed 16-bit values, so larger ones wrap: 65536 + 5 reads back as
    // 5, and 32768, one past the largest, as -32768. The z of 9 in the other layer is not kept and
    // reads back as 0.
    data.Positions[TileExportLayer::WallsAndProps] = {{(1 << 16) + 5, 0, 0}, {1 << 15, -32768, 0}};
    const std::vector<uint8_t> bytes = data.GetBytes();

    // The palette follows first appearance: layers in order (WallsAndProps 2 before 7), then list order.
    ASSERT_EQ(data.serializeData.Tiles.size(), 2u);
    EXPECT_EQ(data.serializeData.Tiles[0].get(), wall);
    // WallsAndProps is visited first and starts with the wall, so wall is entry 0 and floor entry
    // 1; floor, floor, wall in layer 7 thus becomes 1, 1, 0.
    EXPECT_EQ(data.serializeData.TileIndices[7], (std::vector<int16_t>{1, 1, 0}));

    std::vector<std::string> problems;
    TilemapData back = TilemapData::FromBytes(bytes, &problems);
    EXPECT_TRUE(problems.empty());
    using Tiles = std::vector<Handle<TileAsset>>;
    EXPECT_EQ(back.Tiles[TileExportLayer::GroundAndPits_0], (Tiles{floor, floor, wall}));
    EXPECT_EQ(back.Tiles[TileExportLayer::WallsAndProps], (Tiles{wall, floor}));
    EXPECT_EQ(back.Positions[TileExportLayer::GroundAndPits_0],
              (std::vector<Vector3Int>{{-5, 3, 0}, {7, -2, 0}, {4, 4, 0}}));
    EXPECT_EQ(back.Positions[TileExportLayer::WallsAndProps],
              (std::vector<Vector3Int>{{5, 0, 0}, {-32768, -32768, 0}}));
}

TEST_F(TilemapDataTest, EmptyAndOneSidedLayersReadBackAsTheyWere) {
    TilemapData empty;
    TilemapData back = TilemapData::FromBytes(empty.GetBytes());
    EXPECT_TRUE(back.Tiles.empty());
    EXPECT_TRUE(back.Positions.empty());

    TilemapData oneSided;
    oneSided.Positions[TileExportLayer::WallsAndProps] = {{1, 1, 0}};
    back = TilemapData::FromBytes(oneSided.GetBytes());
    EXPECT_EQ(back.Positions.count(TileExportLayer::WallsAndProps), 1u);
    // Asks with count because operator[] would insert the missing layer, and the point is that a
    // layer with positions but no tiles gets no entry at all.
    EXPECT_EQ(back.Tiles.count(TileExportLayer::WallsAndProps), 0u);
}

TEST_F(TilemapDataTest, DamagedDataKeepsWhatCanBeReadAndSaysWhatCannot) {
    TilemapData good;
    good.Tiles[TileExportLayer::GroundAndPits] = {floor, wall};
    good.Positions[TileExportLayer::GroundAndPits] = {{0, 0, 0}, {1, 0, 0}};
    const std::vector<uint8_t> bytes = good.GetBytes();

    // The same tree with one thing wrong at a time, written through the stored record.
    auto rewrite = [&](auto change) {
        // Works on a copy, so one case's change does not leak into the next. The record is filled
        // by the GetBytes call above, which therefore has to come first.
        TilemapSerializeData s = good.serializeData;
        change(s);
        return Serializer::SerializeValue(s, DataFormat::Binary);
    };
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    std::vector<uint8_t> noise(200);
    // A fixed formula instead of a random source keeps the noise the same on every run.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 73 + 11);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string problem;
        size_t groundTiles;  // entries kept for GroundAndPits (null where unreadable)
        size_t liveTiles;
    };
    const std::vector<Case> cases = {
        {"truncated", truncated, "the data breaks off at byte", 0, 0},
        {"random bytes", noise, "cannot be decoded", 0, 0},
        {"index outside the palette", rewrite([](TilemapSerializeData& s) {
             // Index 0 is in the palette and 7 is not, so two entries remain but only the first is
             // live; the second stays as null and keeps its place.
             s.TileIndices[0] = {0, 7};
         }),
         "TileIndices[0]: 1 indices lie outside the palette of 2 tiles", 2, 1},
        {"no export layer", rewrite([](TilemapSerializeData& s) { s.TileIndices[200] = {0}; }),
         "TileIndices: layer 200 is no export layer", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        TilemapData back = TilemapData::FromBytes(c.bytes, &problems);
        // Bytes broken off part-way also say where reading stopped.
        ASSERT_FALSE(problems.empty());
        // Only the noise reports two problems, and the check on its text below looks at the last
        // one.
        EXPECT_EQ(problems.size(), c.bytes == noise ? 2u : 1u);
        EXPECT_NE(problems.back().find(c.problem), std::string::npos) << problems.back();
        // Indexing adds an empty list when the layer was not read, which gives the size of 0
        // expected for the first two cases.
        const auto& tiles = back.Tiles[TileExportLayer::GroundAndPits];
        EXPECT_EQ(tiles.size(), c.groundTiles);
        EXPECT_EQ(
            static_cast<size_t>(std::count_if(tiles.begin(), tiles.end(), [](auto& t) { return bool(t); })),
            c.liveTiles);
    }
}

// Cut anywhere, the data gives back only layers exactly as written, never a part of one; the
// further the cut, the more layers survive, and one byte short loses only the last layer.
TEST_F(TilemapDataTest, DataCutAnywhereKeepsTheWholeLayersBeforeTheCut) {
    TilemapData good;
    const std::vector<TileExportLayer> layers = {
        TileExportLayer::GroundAndPits_0, TileExportLayer::WallsAndProps, TileExportLayer::BuildingRoof};
    for (size_t l = 0; l < layers.size(); ++l)
        for (int i = 0; i < 20; ++i) {
            // The layer's number serves as y, so positions that ended up under the wrong layer
            // would not compare equal.
            good.Positions[layers[l]].push_back({i, static_cast<int>(l), 0});
            good.Tiles[layers[l]].push_back(i % 3 == 0 ? wall : floor);
        }
    const std::vector<uint8_t> bytes = good.GetBytes();
    size_t kept = 0;
    // Tries each length from 0 to one byte short of the whole; the complete data is left out
    // because every pass expects a problem.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<std::string> problems;
        TilemapData back = TilemapData::FromBytes(std::span(bytes.data(), length), &problems);
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find("the data breaks off at byte"), std::string::npos) << problems[0];
        size_t whole = 0;
        for (TileExportLayer layer : layers) {
            // Looks before indexing, since operator[] would create the layer. One that has only
            // its positions or only its tiles is not counted as whole.
            const bool both = back.Positions.contains(layer) && back.Tiles.contains(layer);
            if (!both) continue;
            ++whole;
            EXPECT_EQ(back.Positions[layer], good.Positions[layer]);
            EXPECT_EQ(back.Tiles[layer], good.Tiles[layer]);
        }
        EXPECT_GE(whole, kept);
        kept = whole;
    }
    // After the loop kept belongs to the longest cut, one byte short: two of the three layers.
    EXPECT_EQ(kept, layers.size() - 1);
}

TEST_F(TilemapDataTest, AnUnknownAssetIdentifierLeavesItsCellsEmpty) {
    TilemapData good;
    good.Tiles[TileExportLayer::GroundAndPits] = {floor, wall};
    good.Positions[TileExportLayer::GroundAndPits] = {{0, 0, 0}, {1, 0, 0}};
    const std::vector<uint8_t> bytes = good.GetBytes();
    content.Write("Resources/Tiles/Wall.json", R"({"$type": "SimpleTile"})");  // the identifier is gone
    // Drops the loaded assets so that the files are read afresh, now without the wall's
    // identifier. The checks below ask only whether a handle is live and do not compare with the
    // pointers from SetUp.
    Resources::UnloadAll();
    std::vector<std::string> problems;
    TilemapData back = TilemapData::FromBytes(bytes, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(kWallGuid), std::string::npos);
    const auto& tiles = back.Tiles[TileExportLayer::GroundAndPits];
    // The list keeps its length, so tiles still line up with positions by index even though the
    // second one is null.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_TRUE(tiles[0]);
    EXPECT_FALSE(tiles[1]);
}

}  // namespace
