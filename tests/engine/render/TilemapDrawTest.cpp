/*
 * Draws tilemaps, sprites and text off screen and compares single pixels or whole pictures. The
 * base fixture builds a grid with one map on the lowest sorting layer, and tiles made by the test
 * supply sprites, placement and animation frames. The derived fixture fills the view with
 * patterned cells and compares two ways of drawing them: copying stored chunk pictures when the
 * view is still, and drawing cell by cell when it moves. The counts in lastDraw tell which way a
 * frame took, and the next frame overwrites them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
    // When not empty, these frames are what the cell shows, and sprite may stay null.
    std::vector<Sprite*> frames;
    TileTransform placement;
    void GetTileData(const Vector3Int&, const TilemapView&, TileData& data) override {
        data.sprite = sprite;
        data.transform = placement;
    }
    bool GetTileAnimationData(const Vector3Int&, const TilemapView&, TileAnimationData& data) override {
        // False marks the tile as still, so the sprite from GetTileData is shown.
        if (frames.empty()) return false;
        for (auto* f : frames) data.animatedSprites.emplace_back(f);
        data.animationSpeed = 2;
        return true;
    }
};

class TilemapDrawTest : public RenderTest {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so the scene helpers work for everything
        // between.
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
        // The layer list is static and would otherwise carry over into later tests.
        SortingLayer::Reset();
        RenderTest::TearDown();
    }
    // The returned pointer stays valid as the vector grows, since the tiles live on the heap. They
    // are freed with the fixture, after TearDown.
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
    // The two lists run in parallel: fill[i] is the tile for cells[i].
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

    // Step and Render are called directly because the picture must come from the saved file, not
    // from Frame.
    Step();
    pipeline->Render();
    // The process id keeps test processes running side by side from overwriting each other's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("gravik-frame-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(window->SaveScreenshot(file.string()));
    picture = Texture2D::LoadFile(file.string());
    // Removed before the check below, so a picture that fails to load leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(picture);

    EXPECT_EQ(At(3.5f, -1.5f), kFloor) << "a floor cell";
    EXPECT_EQ(At(2.5f, 1.5f), kWall) << "the wall cell replaces the floor";
    EXPECT_EQ(At(-4.5f, 0), kBlack) << "outside the map";
    EXPECT_EQ(At(-2.3f, 0), kRed) << "a sprite over the tiles";
    // x = -1.7 is 0.3 from red's centre and 0.2 from blue's, so both sprites cover it; -1.2 is 0.7
    // from red's and shows blue alone.
    EXPECT_EQ(At(-1.7f, 0), kBlue) << "the higher order wins the overlap";
    EXPECT_EQ(At(-1.2f, 0), kBlue);
    ASSERT_FALSE(Font::FilePath().empty());
    int textPixels = 0;
    const Bounds b = text->bounds();
    // Steps of 0.1 units are one pixel at 10 pixels per unit. Asking for all three channels above
    // 128 leaves out the grey floor (90) and the yellow wall (blue is 0).
    for (float y = b.min().y; y < b.max().y; y += 0.1f)
        for (float x = b.min().x; x < b.max().x; x += 0.1f)
            if (const Color32 p = At(x, y); p.r > 128 && p.g > 128 && p.b > 128) ++textPixels;
    EXPECT_GT(textPixels, 100) << "the glyphs are drawn, not background";
}

TEST_F(TilemapDrawTest, CellsFollowTheirTransformColourAndAnimation) {
    PlainTile* shifted = Tile(SolidSprite(Color32(255, 255, 255, 255)));
    shifted->placement.position = {0, 1, 0};
    map->SetTile({0, 0, 0}, shifted);
    // The cell's colour multiplies the white sprite, which leaves pure green.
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
    // 0.5 s at 2 frames a second advances one frame, from index 0 to index 1.
    StepSeconds(0.5f);
    Frame();
    EXPECT_EQ(At(-2.5f, -1.5f), kBlue);
    map->SetTile({-3, -2, 0}, nullptr);
    Frame();
    EXPECT_EQ(At(-2.5f, -1.5f), kBlack) << "a cleared cell is not drawn";
}

// The chunk pictures, as the still view copies them, against the same cells drawn one by one (the
// view moving every frame draws them so): a floor of two patterned tiles at a scale that is no
// whole number of pixels, tinted cells, an animated cell and a half-transparent cell.
class ChunkPictureTest : public TilemapDrawTest {
protected:
    void SetUp() override {
        TilemapDrawTest::SetUp();
        camera->orthographicSize = 3.7f;  // 12.16 pixels a cell
        for (int i = 0; i < 2; ++i) {
            // Textures and sprites are made with raw pointers and kept in the fixture's lists,
            // which TearDown uses to destroy them.
            auto* texture = new Texture2D(10, 10);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    texture->SetPixel(
                        x, y, Color32(uint8_t(x * 25), uint8_t(y * 25 + i * 40), uint8_t(90 * i), 255));
            // Point filtering takes whole texels without blending, so the two ways of drawing can
            // be compared for exact equality.
            texture->filterMode = FilterMode::Point;
            texture->Apply();
            patterns.push_back(texture);
            // 10 pixels at 10 per unit fill exactly one cell. A sprite larger than its cell would
            // turn the chunk pictures off.
            Sprite* sprite = Sprite::Create(texture, Rect(0, 0, 10, 10), {0.5f, 0.5f}, 10.0f);
            sprites.push_back(sprite);
            floors.push_back(Tile(sprite));
        }
        std::vector<Vector3Int> cells;
        std::vector<TileAsset*> fill;
        // The 20 x 12 cells reach past the view, which is 3.7 units to the top and about 6.6 to
        // the side, even when Shot moves it by 0.6.
        for (int y = -6; y < 6; ++y)
            for (int x = -10; x < 10; ++x) {
                cells.push_back({x, y, 0});
                // A checkerboard. The bit test also works for negative sums: -3 & 1 is 1, where -3
                // % 2 would be -1 and index out of range.
                fill.push_back(floors[(x + y) & 1]);
            }
        map->SetTiles(cells, fill);
        map->SetColor({-3, 1, 0}, Color(1, 0.5f, 0.25f, 1));
    }
    void TearDown() override {
        // Sprites go before the textures they point to. The map's tiles still hold these sprites,
        // so no frame may be drawn after this.
        for (auto* o : sprites) Object::DestroyImmediate(o);
        for (auto* o : patterns) Object::DestroyImmediate(o);
        TilemapDrawTest::TearDown();
    }
    // The picture with the view at the camera's place, drawn from pictures (when still) or cell by
    // cell (after two frames that each moved the view).
    std::vector<Color32> Shot(bool moving) {
        const Vector3 home = camera->transform().position();
        if (moving)
            for (float dx : {0.3f, 0.6f}) {
                camera->transform().SetPosition(home + Vector3(dx, 0, 0));
                Frame();
            }
        // Coming home from 0.6 is itself a move, so the last frame of a moving shot is still drawn
        // cell by cell, yet shows the same view as a still one.
        camera->transform().SetPosition(home);
        Frame();
        // The second frame without a move is the one that can be made wholly from stored pictures.
        if (!moving) Frame();
        return picture->GetPixels();
    }
    std::vector<Texture2D*> patterns;
    std::vector<Sprite*> sprites;
    std::vector<PlainTile*> floors;
};

TEST_F(ChunkPictureTest, PicturesGiveThePixelsOfTheCellsDrawnOneByOne) {
    PlainTile* blinking = Tile(nullptr);
    blinking->frames = {sprites[0], sprites[1]};
    map->SetTile({2, -2, 0}, blinking);
    PlainTile* glass = Tile(SolidSprite(Color32(0, 0, 255, 128)));
    map->SetTile({5, 3, 0}, glass);

    for (float seconds : {0.0f, 0.5f}) {
        StepSeconds(seconds);
        const auto still = Shot(false);
        // Read before the next Shot, whose frames replace the counts.
        const TilemapRenderer::DrawCounts fromPictures = mapRenderer->lastDraw();
        const auto moving = Shot(true);
        const TilemapRenderer::DrawCounts byCells = mapRenderer->lastDraw();
        // Comparing inside EXPECT_TRUE keeps a failure from printing the pixel lists.
        EXPECT_TRUE(still == moving) << "at " << seconds << " s";
        EXPECT_GT(fromPictures.copied, 0);
        // The half-transparent cell's chunk cannot be a picture: its cells are drawn one by one.
        EXPECT_GT(fromPictures.cells, 0);
        EXPECT_LT(fromPictures.cells, byCells.cells);
        EXPECT_EQ(byCells.copied, 0);
    }
}

TEST_F(ChunkPictureTest, OnlyTheChunksWhoseLookChangedAreDrawnAgain) {
    PlainTile* blinking = Tile(nullptr);
    blinking->frames = {sprites[0], sprites[1]};
    map->SetTile({2, -2, 0}, blinking);
    // Settles the pictures first, so that a later redraw can only come from the change under test.
    Shot(false);
    ASSERT_EQ(mapRenderer->lastDraw().redrawn, 0);
    const int chunks = mapRenderer->lastDraw().copied;
    // With more than two chunks in view, redrawing one cannot be mistaken for redrawing all.
    ASSERT_GT(chunks, 2);

    // Stands for all chunks in view after the change, since a moved camera may see a different
    // number than before.
    constexpr int kEverySeen = -1;
    struct Case {
        const char* name;
        std::function<void()> change;
        int redrawn;
    };
    // The changes add up from row to row and are not undone. Applying patterns[0] again touches
    // all chunks because the checkerboard puts that texture in each of them; the animated cell
    // touches just its own.
    const std::vector<Case> cases = {
        {"a cell set",
         [&] {
             map->SetTile({-5, 2, 0}, floors[0]);
         },
         1},
        {"a cell's colour",
         [&] {
             map->SetColor({-5, -3, 0}, Color(0, 1, 0, 1));
         },
         1},
        {"an animated cell's next frame", [&] { StepSeconds(0.5f); }, 1},
        {"a texture applied again", [&] { patterns[0]->Apply(); }, chunks},
        {"the map's tint", [&] { map->color = Color(1, 0.9f, 1, 1); }, chunks},
        {"the camera moved once",
         [&] {
             camera->transform().SetPosition({0.5f, 0.25f, -10});
         },
         kEverySeen},
    };
    for (const Case& c : cases) {
        c.change();
        Frame();
        // Kept before the second frame, which must redraw nothing and supplies the copied count
        // for the camera row.
        const int redrawn = mapRenderer->lastDraw().redrawn;
        Frame();
        EXPECT_EQ(redrawn, c.redrawn == kEverySeen ? mapRenderer->lastDraw().copied : c.redrawn) << c.name;
        EXPECT_EQ(mapRenderer->lastDraw().redrawn, 0) << c.name << ", a frame later";
    }
}

TEST_F(ChunkPictureTest, SpritesReachingPastTheirCellsAreDrawnCellByCell) {
    PlainTile* tall = Tile(SolidSprite(kRed, 10, 25));
    map->SetTile({0, 0, 0}, tall);
    const auto still = Shot(false);
    // One tall sprite stops copying for the whole visible map, unlike a half-transparent cell,
    // which affects its own chunk.
    EXPECT_EQ(mapRenderer->lastDraw().copied, 0);
    EXPECT_TRUE(still == Shot(true));
}

}  // namespace
