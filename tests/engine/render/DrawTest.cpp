/*
 * Renders small scenes and reads pixels back to check sorting, tinting, tiling, culling, added
 * passes, several cameras and render textures. The usual path is to place coloured sprites, call
 * Frame to draw, then compare the colour at a world position with the one that should be on top.
 * Sorting layers, passes and view modifiers are static state, so the fixture or the test itself
 * has to undo them. Objects that must not show up in a later frame are destroyed at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

using namespace engine;

namespace {

// Black also stands for nothing drawn: spots that no sprite covers read back as kBlack.
const Color32 kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

class DrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Layers are listed from back to front, so Entities covers OnGround and Foreground covers
        // them all.
        SortingLayer::SetLayers({"Default", "OnGround", "Entities", "Foreground"});
    }
    // The layers and the sort axis are static and would carry over into the next test. The axis
    // (0, 1, 0) sorts by height, with lower things in front.
    void TearDown() override {
        SortingLayer::Reset();
        RenderPipeline::transparencySortAxis = {0, 1, 0};
        RenderTest::TearDown();
    }
};

TEST_F(DrawTest, TheRightRendererWinsAnOverlap) {
    // Two 1 x 1 sprites that both cover the world point (0, -0.1).
    struct Side {
        std::string layer = "Default";
        int order = 0;
        float y = 0;
        SpriteSortPoint point = SpriteSortPoint::Center;
        // Also moves the sprite, since the pivot is what lands on the object's position: with 0 at
        // y = -0.5 the sprite covers -0.5 to 0.5 and its centre is at 0.
        float pivotY = 0.5f;  // a fraction of the sprite's height
    };
    struct Case {
        const char* name;
        Side red, blue;
        Color32 winner;
    };
    // Values left out of a row keep the defaults of Side. In the unknown layer row, red's order of
    // 9 does not help: it falls back to Default, which lies behind OnGround.
    const std::vector<Case> cases = {
        {"later sorting layer wins over a higher order", {"Entities", -5}, {"OnGround", 50}, kRed},
        {"same layer: higher order wins", {"Entities", 2}, {"Entities", 1}, kRed},
        {"same layer and order: lower on screen is in front",
         {"Entities", 0, -0.2f},
         {"Entities", 0, 0.2f},
         kRed},
        {"same everything but created later wins", {"Entities", 0}, {"Entities", 0}, kBlue},
        {"an unknown layer counts as Default", {"NoSuchLayer", 9}, {"OnGround", 0}, kBlue},
        // Red's centre (0) is above blue's (-0.2), its pivot at its bottom edge (-0.5) below it.
        {"centre sort point",
         {"Entities", 0, -0.5f, SpriteSortPoint::Center, 0.0f},
         {"Entities", 0, -0.2f},
         kBlue},
        {"pivot sort point",
         {"Entities", 0, -0.5f, SpriteSortPoint::Pivot, 0.0f},
         {"Entities", 0, -0.2f},
         kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Red is created before blue, and the tie row depends on it: with all else equal, the
        // later blue must win.
        auto* r = MakeSprite("red", SolidSprite(kRed, 10, 10, 10, {0.5f, c.red.pivotY}), {0, c.red.y, 0});
        auto* b = MakeSprite("blue", SolidSprite(kBlue, 10, 10, 10, {0.5f, c.blue.pivotY}), {0, c.blue.y, 0});
        r->sortingLayerName = c.red.layer;
        r->sortingOrder = c.red.order;
        r->spriteSortPoint = c.red.point;
        b->sortingLayerName = c.blue.layer;
        b->sortingOrder = c.blue.order;
        Frame();
        // The sample point lies inside both sprites in every row. For example, blue at y = 0.2
        // covers -0.3 to 0.7, and red at -0.2 covers -0.7 to 0.3.
        EXPECT_EQ(At(0.05f, -0.05f), c.winner);
        // Removed immediately, so the next row's frame holds only its own two sprites.
        Object::DestroyImmediate(&r->sceneObject());
        Object::DestroyImmediate(&b->sceneObject());
    }
}

TEST_F(DrawTest, SortingGroupDrawsItsChildrenTogether) {
    // The group sits on Foreground; its child at order -100 still covers a Default renderer at
    // order 100, and inside the group the children sort by their own orders.
    SceneObject* group = Make("group");
    auto* g = group->AddComponent<SortingGroup>();
    g->sortingLayerName = "Foreground";
    // This sprite covers x from -0.5 to 0.5 and the one behind it 0 to 1. They overlap at 0.3,
    // while only blue reaches 0.8.
    auto* front = MakeSprite("front", SolidSprite(kRed), {0, 0, 0}, &group->transform());
    front->sortingOrder = -100;
    auto* inGroupBack = MakeSprite("back", SolidSprite(kBlue), {0.5f, 0, 0}, &group->transform());
    inGroupBack->sortingOrder = -200;
    auto* outside = MakeSprite("outside", SolidSprite(Color32(0, 255, 0, 255)), {0, 0, 0});
    outside->sortingOrder = 100;
    Frame();
    EXPECT_EQ(At(0.05f, 0.05f), kRed);  // group over the outsider
    EXPECT_EQ(At(0.3f, 0.05f), kRed);   // front over back inside the group
    EXPECT_EQ(At(0.8f, 0.05f), kBlue);
    // Without the group the children compete with their own orders, so the outsider's 100 beats
    // -100 and green shows where red was.
    g->SetEnabled(false);
    Frame();
    EXPECT_EQ(At(-0.3f, 0.05f), Color32(0, 255, 0, 255));
}

TEST_F(DrawTest, SpritesTintFlipAndTile) {
    // A 2 x 1 texture: left pixel white, right pixel blue.
    auto* texture = new Texture2D(2, 1);
    texture->SetPixel(0, 0, Color32(255, 255, 255, 255));
    texture->SetPixel(1, 0, kBlue);
    // Exact colours need unblended pixels. The tiled check at x = 2.2 is 0.2 away from a texel's
    // centre, where linear filtering would mix in the neighbour.
    texture->filterMode = FilterMode::Point;
    texture->Apply();
    Sprite* sprite = Sprite::Create(texture, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 1.0f);  // 2 x 1 units
    auto* r = MakeSprite("s", sprite, {0, 0, 0});
    // The tint multiplies each channel: white times red is red, while blue has no red to keep and
    // turns black.
    r->color = Color(1, 0, 0, 1);
    Frame();
    EXPECT_EQ(At(-0.5f, 0), kRed) << "white tinted red";
    EXPECT_EQ(At(0.5f, 0), kBlack) << "blue tinted red";
    r->color = Color::white();
    r->flipX = true;
    Frame();
    EXPECT_EQ(At(-0.5f, 0), kBlue);
    EXPECT_EQ(At(0.5f, 0), Color32(255, 255, 255, 255));
    r->flipX = false;
    r->drawMode = SpriteDrawMode::Tiled;
    r->size = {5, 1};  // two whole copies and a half one, from x = -2.5
    Frame();
    // Each texel is 1 unit wide and the copies start at -2.5: white to -1.5, blue to -0.5, white
    // to 0.5, blue to 1.5, then the half copy's white to 2.5. At 2.7 the sprite has ended.
    const std::vector<std::pair<float, Color32>> expected = {
        {-2.0f, Color32(255, 255, 255, 255)}, {-1.0f, kBlue},
        {0.0f, Color32(255, 255, 255, 255)},  {1.0f, kBlue},
        {2.2f, Color32(255, 255, 255, 255)},  {2.7f, kBlack}};
    for (const auto& [x, colour] : expected) EXPECT_EQ(At(x, 0), colour) << "x " << x;
    // The bounds follow the tiled size, not the sprite's own width of 2.
    EXPECT_NEAR(r->bounds().size().x, 5.0f, 1e-4f);
    Object::DestroyImmediate(sprite);
    Object::DestroyImmediate(texture);
}

// Logs the visibility callbacks in order, so that a repeated or missing call shows as well as a
// wrong one.
class VisibilityRecorder : public Behaviour {
public:
    std::vector<std::string> calls;
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
};

TEST_F(DrawTest, CullingDecidesWhatIsDrawnAndVisibilityFollowsIt) {
    auto* r = MakeSprite("s", SolidSprite(kRed), {0, 0, 0});
    auto* recorder = r->sceneObject().AddComponent<VisibilityRecorder>();
    Frame();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(pipeline->stats().drawn, 1);
    Frame();                                   // no change, no call
    r->transform().SetPosition({8.4f, 0, 0});  // its left edge still inside the 8-unit half width
    Frame();
    EXPECT_TRUE(r->isVisible());
    // The left edge is now at 8.1, just past the half width of 8, where at 8.4 it was still at
    // 7.9.
    r->transform().SetPosition({8.6f, 0, 0});
    Frame();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(pipeline->stats().drawn, 0);
    r->transform().SetPosition({0, 0, 0});
    r->sceneObject().SetLayer(9);
    // Clears only bit 9, the sprite's new layer. The sprite is back in the middle of the view, so
    // only the mask can keep it hidden.
    camera->cullingMask = ~(1 << 9);
    Frame();
    EXPECT_FALSE(r->isVisible());
    camera->cullingMask = ~0;
    Frame();
    r->SetEnabled(false);
    Frame();
    // Seven frames give four calls, because a call comes only on a change. The first frame shows
    // the sprite, the move to 8.6 hides it, the full mask shows it again and disabling hides it.
    // The frame with layer 9 masked adds nothing, as the sprite was already invisible.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));
}

TEST_F(DrawTest, AnObjectThatDestroysItselfWhenInvisibleIsGoneAfterLeavingTheView) {
    class DestroyWhenInvisible : public Behaviour {
    public:
        // Asks for the destruction from inside the callback, while the frame is being handled, so
        // the pipeline must cope with an object that removes itself there.
        void OnBecameInvisible() override { Object::Destroy(&sceneObject()); }
    };
    auto* r = MakeSprite("arrow", SolidSprite(kRed), {0, 0, 0});
    r->sceneObject().AddComponent<DestroyWhenInvisible>();
    // A handle can be tested after the object is gone, which a raw pointer cannot.
    Handle<SceneObject> arrow(&r->sceneObject());
    Frame();
    r->transform().SetPosition({20, 0, 0});
    Frame();
    Step();
    EXPECT_FALSE(arrow);
}

TEST_F(DrawTest, PassesAndViewModifiersPlugIn) {
    MakeSprite("s", SolidSprite(kRed), {0, 0, 0});
    std::vector<std::string> order;
    // Registered in the order after, overlay, before, but expected to run as before, after,
    // overlay: the stage decides, not the order of registration.
    RenderPipeline::AddPass("test.after", RenderPipeline::Stage::AfterScene, 0, [&](RenderContext& c) {
        order.push_back(c.camera() ? "after with camera" : "after without");
    });
    RenderPipeline::AddPass("test.overlay", RenderPipeline::Stage::Overlay, 0, [&](RenderContext& c) {
        // The overlay stage belongs to the whole screen, not to one camera, so no camera is
        // expected here.
        order.push_back(c.camera() ? "overlay with camera" : "overlay");
        c.FillPixels(Rect(0, 0, 10, 10), Color(0, 0, 1, 1));  // top-left corner
    });
    RenderPipeline::AddPass("test.before", RenderPipeline::Stage::BeforeScene, 0,
                            [&](RenderContext&) { order.push_back("before"); });
    // A shake: the view moves 2 units right, so the sprite shows 2 units left of centre.
    RenderPipeline::AddViewModifier("test.shake", [](const Camera&, CameraView& v) { v.center.x += 2; });
    Frame();
    // The passes hold a reference to the local order, so they must be gone before this test
    // returns; a later frame would otherwise write to a dead vector.
    RenderPipeline::RemovePass("test.after");
    RenderPipeline::RemovePass("test.overlay");
    RenderPipeline::RemovePass("test.before");
    RenderPipeline::RemoveViewModifier("test.shake");
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after with camera", "overlay"}));
    // FillPixels counts from the top left while GetPixel counts rows from the bottom, so row 85
    // lies inside the square at the top.
    EXPECT_EQ(picture->GetPixel(5, 85), kBlue);
    EXPECT_EQ(At(-2, 0), kRed);
    EXPECT_EQ(At(0, 0), kBlack);
}

TEST_F(DrawTest, CamerasDrawByDepthAndKeepWhatTheyDoNotClear) {
    MakeSprite("s", SolidSprite(kRed), {0, 0, 0});
    SceneObject* second = Make("overlay camera");
    second->transform().SetPosition({3, 0, -10});
    auto* overlay = second->AddComponent<Camera>();
    overlay->orthographicSize = 4.5f;
    // The higher depth makes this camera draw after the first one, on top of its picture.
    overlay->depth = 1;
    overlay->clearFlags = CameraClearFlags::Nothing;
    Frame();
    EXPECT_EQ(At(0, 0), kRed);   // the first camera's picture stays
    EXPECT_EQ(At(-3, 0), kRed);  // the second camera's, 3 units to the left
    // Clearing now wipes what the first camera drew, so the centre turns black and only this
    // camera's own view of the sprite remains.
    overlay->clearFlags = CameraClearFlags::SolidColor;
    Frame();
    EXPECT_EQ(At(0, 0), kBlack);
    EXPECT_EQ(At(-3, 0), kRed);
}

TEST_F(DrawTest, ACameraDrawsIntoARenderTextureThatReadsBackAndShowsOnScreen) {
    // A sprite far off at x = 100, seen only by a camera looking into a 20 x 10 texture.
    MakeSprite("far", SolidSprite(kRed), {100, 0, 0});
    // Ten pixels for 2 units of height make 5 pixels per unit, so the sprite fills about 5 x 5
    // pixels in the middle. Pixel (10, 5) is inside it and (1, 1) shows the background.
    auto* target = new RenderTexture(20, 10);
    SceneObject* o = Make("texture camera");
    o->transform().SetPosition({100, 0, -10});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 1.0f;  // 2 units high: the 1 x 1 sprite covers the middle half
    cam->backgroundColor = Color::blue();
    cam->targetTexture = target;
    Frame();
    auto back = target->ReadPixels();
    EXPECT_EQ(back->GetPixel(10, 5), kRed);
    EXPECT_EQ(back->GetPixel(1, 1), kBlue);
    EXPECT_EQ(At(0, 0), kBlack) << "the screen camera does not see the far sprite";
    // The texture's picture on screen, through a sprite, the next frame.
    Sprite* shown = Sprite::Create(target->texture(), Rect(0, 0, 20, 10), {0.5f, 0.5f}, 10.0f);
    // At 10 pixels per unit the 20 x 10 picture becomes 2 x 1 units, with the red square from
    // about -0.25 to 0.25 in both directions. The point (-0.9, 0.4) is therefore in its blue
    // corner.
    MakeSprite("monitor", shown, {0, 0, 0});
    Frame();
    EXPECT_EQ(At(0.05f, 0.05f), kRed);
    EXPECT_EQ(At(-0.9f, 0.4f), kBlue);
    Object::DestroyImmediate(shown);
    // The camera goes before its target, so no camera is left drawing into a destroyed texture.
    Object::DestroyImmediate(o);
    Object::DestroyImmediate(target);
}

}  // namespace
