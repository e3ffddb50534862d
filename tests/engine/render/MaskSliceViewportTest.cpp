#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"

using namespace engine;

namespace {

const Color32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255),
    kWhite(255, 255, 255, 255), kClear(0, 0, 0, 0);

class MaskSliceViewportTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        SortingLayer::SetLayers({"Default", "Entities", "Foreground"});
    }
    void TearDown() override {
        for (Object* o : textures_) Object::DestroyImmediate(o);
        SortingLayer::Reset();
        RenderTest::TearDown();
    }

    SpriteMask* MakeMask(Sprite* sprite, Vector3 at) {
        auto* mask = Make("mask")->AddComponent<SpriteMask>();
        mask->transform().SetPosition(at);
        mask->sprite = sprite;
        return mask;
    }

    // A texture given row by row from the top, one character a pixel: r, g, b, w or . (clear).
    Sprite* Picture(const std::vector<std::string>& rows, float ppu = 10.0f) {
        const int w = static_cast<int>(rows.front().size()), h = static_cast<int>(rows.size());
        std::vector<Color32> pixels;
        for (int y = h - 1; y >= 0; --y)
            for (char c : rows[y])
                pixels.push_back(c == 'r'   ? kRed
                                 : c == 'g' ? kGreen
                                 : c == 'b' ? kBlue
                                 : c == 'w' ? kWhite
                                            : kClear);
        auto* texture = new Texture2D(w, h);
        texture->SetPixels(pixels);
        texture->filterMode = FilterMode::Point;
        texture->Apply();
        textures_.push_back(texture);
        Sprite* sprite = Sprite::Create(texture, Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, ppu);
        textures_.push_back(sprite);
        return sprite;
    }
    std::vector<Object*> textures_;
};

// A 2 x 2 red sprite at the origin and a 1 x 2 mask over its left half (x from -1 to 0).
TEST_F(MaskSliceViewportTest, MaskedSpritesShowInsideOrOutsideTheMasksThatActOnThem) {
    struct Case {
        const char* what;
        SpriteMaskInteraction interaction;
        bool customRange;
        int rendererOrder;
        Color32 left, right;  // at (-0.5, 0) and (0.5, 0)
    };
    const Case cases[] = {
        {"no interaction ignores masks", SpriteMaskInteraction::None, false, 0, kRed, kRed},
        {"inside shows under the mask only", SpriteMaskInteraction::VisibleInsideMask, false, 0, kRed,
         kBlack},
        {"outside shows beside the mask only", SpriteMaskInteraction::VisibleOutsideMask, false, 0, kBlack,
         kRed},
        // The range is Entities above order -1 and up to 1.
        {"inside, within the range", SpriteMaskInteraction::VisibleInsideMask, true, 1, kRed, kBlack},
        {"inside, at the range's back: no mask acts, nothing shows", SpriteMaskInteraction::VisibleInsideMask,
         true, -1, kBlack, kBlack},
        {"outside, above the range: no mask acts, all shows", SpriteMaskInteraction::VisibleOutsideMask, true,
         2, kRed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* red = MakeSprite("red", SolidSprite(kRed, 20, 20), {0, 0, 0});
        red->sortingLayerName = "Entities";
        red->sortingOrder = c.rendererOrder;
        red->maskInteraction = c.interaction;
        SpriteMask* mask = MakeMask(SolidSprite(kWhite, 10, 20), {-0.5f, 0, 0});
        mask->isCustomRangeActive = c.customRange;
        mask->backSortingLayerName = mask->frontSortingLayerName = "Entities";
        mask->backSortingOrder = -1;
        mask->frontSortingOrder = 1;
        Frame();
        EXPECT_EQ(At(-0.55f, 0.05f), c.left);
        EXPECT_EQ(At(0.45f, 0.05f), c.right);
        EXPECT_EQ(At(-1.5f, 0.05f), kBlack);  // the mask itself draws nothing
        Object::DestroyImmediate(&red->sceneObject());
        Object::DestroyImmediate(&mask->sceneObject());
    }
}

TEST_F(MaskSliceViewportTest, AMaskCutsByItsSpritesShapeAndFollowsItsTransform) {
    // A mask whose sprite is clear on its left column: only its right half (x 0 to 0.5) cuts.
    SpriteMask* mask = MakeMask(Picture({".w", ".w"}, 2.0f), {0, 0, 0});
    SpriteRenderer* blue = MakeSprite("blue", SolidSprite(kBlue, 40, 20), {0, 0, 0});
    blue->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    Frame();
    EXPECT_EQ(At(-0.25f, 0.05f), kBlack);
    EXPECT_EQ(At(0.25f, 0.05f), kBlue);
    EXPECT_EQ(At(0.75f, 0.05f), kBlack);

    // Moved and disabled masks stop cutting where they were.
    mask->transform().SetPosition({1, 0, 0});
    Frame();
    EXPECT_EQ(At(0.25f, 0.05f), kBlack);
    EXPECT_EQ(At(1.25f, 0.05f), kBlue);
    mask->SetEnabled(false);
    Frame();
    EXPECT_EQ(At(1.25f, 0.05f), kBlack);
}

TEST_F(MaskSliceViewportTest, SlicedSpritesKeepTheirCornersAndStretchTheRest) {
    // 3 x 3 pixels at 1 pixel a unit: red corners, green edges, a blue centre, border 1 all round.
    Sprite* frame = Picture({"rgr", "gbg", "rgr"}, 1.0f);
    ASSERT_TRUE(frame->SetBorder({1, 1, 1, 1}));
    SpriteRenderer* panel = MakeSprite("panel", frame, {0, 0, 0});
    panel->drawMode = SpriteDrawMode::Sliced;
    panel->size = {6, 4};  // x from -3 to 3, y from -2 to 2
    Frame();
    struct Probe {
        float x, y;
        Color32 expected;
    };
    const Probe probes[] = {
        {-2.55f, -1.55f, kRed},   {2.45f, 1.45f, kRed},     // corners keep 1 x 1
        {-1.45f, -1.55f, kGreen}, {0.05f, 1.45f, kGreen},   // bottom and top edges stretch along
        {-2.55f, 0.05f, kGreen},  {2.45f, -0.95f, kGreen},  // left and right edges stretch up
        {-1.95f, -0.95f, kBlue},  {1.95f, 0.95f, kBlue},    // the centre fills the rest
        {-3.05f, 0.05f, kBlack},  {0.05f, 2.05f, kBlack},   // nothing beyond the size
    };
    for (const Probe& p : probes) EXPECT_EQ(At(p.x, p.y), p.expected) << p.x << ", " << p.y;

    // Smaller than its borders: the corners shrink in proportion and meet in the middle.
    panel->size = {1, 1};
    Frame();
    EXPECT_EQ(At(-0.45f, -0.45f), kRed);
    EXPECT_EQ(At(0.05f, 0.05f), kRed);
    EXPECT_EQ(At(0.55f, 0.05f), kBlack);
}

TEST_F(MaskSliceViewportTest, ABorderThatDoesNotFitIsRefused) {
    Sprite* sprite = SolidSprite(kRed, 10, 10);
    EXPECT_TRUE(sprite->SetBorder({2, 3, 4, 5}));
    EXPECT_FALSE(sprite->SetBorder({6, 0, 5, 0}));
    EXPECT_FALSE(sprite->SetBorder({0, -1, 0, 0}));
    EXPECT_EQ(sprite->border(), Vector4(2, 3, 4, 5));
}

// The main camera draws into the left half of the 160 x 90 screen, a second one into the right
// quarter at the top, each filling only its own part and seeing the world at its own aspect.
TEST_F(MaskSliceViewportTest, CamerasDrawIntoTheirPartOfTheScreen) {
    camera->rect = Rect(0, 0, 0.5f, 1);
    camera->backgroundColor = Color(0, 0, 1, 1);
    SceneObject* second = Make("Second Camera");
    second->transform().SetPosition({100, 0, -10});
    Camera* other = second->AddComponent<Camera>();
    other->orthographicSize = 4.5f;
    other->depth = 1;
    other->rect = Rect(0.75f, 0.5f, 0.5f, 0.5f);  // runs off the screen's right edge: cut there
    other->backgroundColor = Color(0, 1, 0, 1);
    MakeSprite("red", SolidSprite(kRed, 10, 10), {0, 0, 0});
    MakeSprite("white", SolidSprite(kWhite, 10, 10), {100, 0, 0});
    pipeline->background = Color::black();
    Frame();
    auto px = [&](int x, int y) { return picture->GetPixel(x, y); };
    // Left half: the main camera's view, centred on its part, the rest blue.
    EXPECT_EQ(px(40, 45), kRed);
    EXPECT_EQ(px(10, 10), kBlue);
    EXPECT_EQ(px(79, 80), kBlue);
    // Right half: the second camera's top quarter, its view centred on (140, 67).
    EXPECT_EQ(px(140, 67), kWhite);
    EXPECT_EQ(px(125, 85), kGreen);
    EXPECT_EQ(px(125, 40), kBlack);  // nobody draws the lower right quarter...
    EXPECT_EQ(px(100, 60), kBlack);  // ...nor the strip between the parts

    // Conversions go through the part of the screen.
    EXPECT_NEAR(camera->aspect(), 80.0f / 90.0f, 1e-5f);
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 40.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 45.0f, 1e-3f);
    const Vector3 back = other->ScreenToWorldPoint({140, 67.5f, 10});
    EXPECT_NEAR(back.x, 100.0f, 1e-3f);
    EXPECT_NEAR(back.y, 0.0f, 1e-3f);
    EXPECT_NEAR(other->ScreenToViewportPoint({130, 45, 0}).x, 0.25f, 1e-5f);
}

}  // namespace
