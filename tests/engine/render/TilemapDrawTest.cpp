#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/render/Font.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"

using namespace engine;

namespace {

const Color32 kFloor(90, 90, 90, 255), kWall(200, 200, 0, 255), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255),
    kBlack(0, 0, 0, 255);

// A tile that shows one sprite, or steps through frames.
class PlainTile : public TileAsset {
public:
    Sprite* sprite = nullptr;
    std::vector<Sprite*> frames;
    TileTransform placement;
    void GetTileData(const Vector3Int&, const TilemapView&, TileData& data) override {
        data.sprite = sprite;
        data.transform = placement;
    }
    bool GetTileAnimationData(const Vector3Int&, const TilemapView&, TileAnimationData& data) override {
        if (frames.empty()) return false;
        for (auto* f : frames) data.animatedSprites.emplace_back(f);
        data.animationSpeed = 2;
        return true;
    }
};

class TilemapDrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        SortingLayer::SetLayers({"Background", "Default", "Entities", "UI"});
        SceneObject* grid = Make("Grid");
        grid->AddComponent<Grid>();
        SceneObject* o = Make("Ground", &grid->transform());
        map = o->AddComponent<Tilemap>();
        mapRenderer = o->AddComponent<TilemapRenderer>();
        mapRenderer->sortingLayerName = "Background";
    }
    void TearDown() override {
        SortingLayer::Reset();
        RenderTest::TearDown();
    }
    PlainTile* Tile(Sprite* sprite) {
        tiles.push_back(std::make_unique<PlainTile>());
        tiles.back()->sprite = sprite;
        return tiles.back().get();
    }
    // Tiles are shared assets; the test owns these.
    std::vector<std::unique_ptr<PlainTile>> tiles;
    Tilemap* map = nullptr;
    TilemapRenderer* mapRenderer = nullptr;
};

TEST_F(TilemapDrawTest, AHeadlessFrameOfTilesSortedSpritesAndChineseTextReadsBackFromItsPng) {
    // A floor of 8 x 4 cells from (-4, -2), a wall cell at (2, 1).
    PlainTile* floor = Tile(SolidSprite(kFloor));
    std::vector<Vector3Int> cells;
    std::vector<TileAsset*> fill;
    for (int y = -2; y < 2; ++y)
        for (int x = -4; x < 4; ++x) {
            cells.push_back({x, y, 0});
            fill.push_back(floor);
        }
    map->SetTiles(cells, fill);
    map->SetTile({2, 1, 0}, Tile(SolidSprite(kWall)));
    // Two sprites over the floor, overlapping at x in (-1.5, -1): blue has the higher order.
    auto* red = MakeSprite("red", SolidSprite(kRed), {-2, 0, 0});
    red->sortingLayerName = "Entities";
    red->sortingOrder = 1;
    auto* blue = MakeSprite("blue", SolidSprite(kBlue), {-1.5f, 0, 0});
    blue->sortingLayerName = "Entities";
    blue->sortingOrder = 2;
    SceneObject* title = Make("title");
    title->transform().SetPosition({0, 3, 0});
    auto* text = title->AddComponent<TextRenderer>();
    text->text = "地牢守卫";
    text->color = Color::white();
    text->characterSize = 2.5f;
    text->sortingLayerName = "UI";

    Step();
    pipeline->Render();
    const auto file =
        std::filesystem::temp_directory_path() / ("gravik-frame-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(window->SaveScreenshot(file.string()));
    picture = Texture2D::LoadFile(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(picture);

    EXPECT_EQ(At(3.5f, -1.5f), kFloor) << "a floor cell";
    EXPECT_EQ(At(2.5f, 1.5f), kWall) << "the wall cell replaces the floor";
    EXPECT_EQ(At(-4.5f, 0), kBlack) << "outside the map";
    EXPECT_EQ(At(-2.3f, 0), kRed) << "a sprite over the tiles";
    EXPECT_EQ(At(-1.7f, 0), kBlue) << "the higher order wins the overlap";
    EXPECT_EQ(At(-1.2f, 0), kBlue);
    ASSERT_FALSE(Font::FilePath().empty());
    int textPixels = 0;
    const Bounds b = text->bounds();
    for (float y = b.min().y; y < b.max().y; y += 0.1f)
        for (float x = b.min().x; x < b.max().x; x += 0.1f)
            if (const Color32 p = At(x, y); p.r > 128 && p.g > 128 && p.b > 128) ++textPixels;
    EXPECT_GT(textPixels, 100) << "the glyphs are drawn, not background";
}

TEST_F(TilemapDrawTest, CellsFollowTheirTransformColourAndAnimation) {
    PlainTile* shifted = Tile(SolidSprite(Color32(255, 255, 255, 255)));
    shifted->placement.position = {0, 1, 0};
    map->SetTile({0, 0, 0}, shifted);
    map->SetColor({0, 0, 0}, Color(0, 1, 0, 1));
    Frame();
    EXPECT_EQ(At(0.5f, 0.5f), kBlack) << "moved a cell up";
    EXPECT_EQ(At(0.5f, 1.5f), Color32(0, 255, 0, 255)) << "tinted by the cell's colour";
    map->color = Color(1, 1, 1, 1);

    PlainTile* blinking = Tile(nullptr);
    blinking->frames = {SolidSprite(kRed), SolidSprite(kBlue)};
    map->SetTile({-3, -2, 0}, blinking);
    // Two frames a second on game time: red for the first half second, then blue.
    Frame();
    EXPECT_EQ(At(-2.5f, -1.5f), kRed);
    StepSeconds(0.5f);
    Frame();
    EXPECT_EQ(At(-2.5f, -1.5f), kBlue);
    map->SetTile({-3, -2, 0}, nullptr);
    Frame();
    EXPECT_EQ(At(-2.5f, -1.5f), kBlack) << "a cleared cell is not drawn";
}

}  // namespace
