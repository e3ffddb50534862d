/*
 * Checks how UI rectangles are laid out, scaled, drawn and hit by the pointer. The layout tests
 * work on bare transforms and numbers. The canvas tests place objects by pixel rectangle, render a
 * frame and compare pixels, counting y upwards from the bottom edge, while raycasts ask the event
 * system directly. A change to a component shows in the pixels after the next Frame().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTest.h"
#include "engine/render/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class CanvasTest : public UiTest {};

// Covers the minimum edges and leaves out the maximum ones, so neighbouring rectangles share no
// pixel. The match is a plain function pointer and takes lambdas without captures only.
int CountPixels(const Texture2D& picture, const Rect& r, bool (*match)(Color32)) {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < r.yMax(); ++y)
        for (int x = static_cast<int>(r.xMin()); x < r.xMax(); ++x)
            n += match(picture.GetPixel(x, y)) ? 1 : 0;
    return n;
}

class RectTransformTest : public EngineTest {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expected;  // in the parent, from its lower-left corner
    };
    const Case cases[] = {
        // Centred point anchors: the size delta is the size.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, Rect(80, 40, 40, 20)},
        // Stretched with a margin of 10 all round.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, Rect(10, 10, 180, 80)},
        // Top-right corner anchor, pivot top-right, moved inwards.
        {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 10}, Rect(165, 85, 30, 10)},
        // Left half, full height.
        {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, Rect(0, 0, 100, 100)},
    };
    SceneObject* parentObject = Make("parent");
    auto* parent = parentObject->AddComponent<RectTransform>();
    parent->SetSizeDelta({200, 100});
    SceneObject* childObject = Make("child", parent);
    auto* child = childObject->AddComponent<RectTransform>();
    for (const Case& c : cases) {
        // The one child is reused, so every layout property is set for each case and none carries
        // over.
        child->SetAnchorMin(c.anchorMin);
        child->SetAnchorMax(c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetAnchoredPosition(c.anchored);
        child->SetSizeDelta(c.sizeDelta);
        const Vector2 at = child->PivotInParent();
        const Rect r = child->rect();
        // rect() is measured from the child's pivot, and adding the pivot's place in the parent
        // moves it to the parent's lower-left corner. For the corner case the pivot is at (200 -
        // 5, 100 - 5) = (195, 95), and the 30 x 10 rectangle hangs down and left of it from (165,
        // 85).
        EXPECT_EQ(Rect(at.x + r.x, at.y + r.y, r.width, r.height), c.expected);
        EXPECT_EQ(CanvasRectOf(*child), c.expected);
    }
    // Offsets move one edge and leave the other.
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetPivot({0.5f, 0.5f});
    child->SetAnchoredPosition({0, 0});
    child->SetSizeDelta({0, 0});
    // In a 200 x 100 parent the left edge goes to 10 and the bottom to 5, the right edge to 180
    // and the top stays at 100: 170 wide, 95 high.
    child->SetOffsetMin({10, 5});
    child->SetOffsetMax({-20, 0});
    EXPECT_EQ(CanvasRectOf(*child), Rect(10, 5, 170, 95));
    EXPECT_EQ(child->offsetMin(), Vector2(10, 5));
    EXPECT_EQ(child->offsetMax(), Vector2(-20, 0));
}

TEST(CanvasScalerTest, ScalesWithTheScreenOnALogBlendOfWidthAndHeight) {
    struct Case {
        int w, h;
        float match, expected;
    };
    // The expected factors are relative to 1920 x 1080. Match 0 follows the width (3840 / 1920 =
    // 2), match 1 the height (1080 / 1080 = 1). Halfway the logarithms are averaged, giving 2^0.5
    // = 1.41421 where a plain average would give 1.5.
    const Case cases[] = {
        {1920, 1080, 0.0f, 1.0f}, {960, 540, 0.0f, 0.5f},       {3840, 1080, 0.0f, 2.0f},
        {3840, 1080, 1.0f, 1.0f}, {3840, 1080, 0.5f, 1.41421f},
    };
    CanvasScaler scaler;
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.FactorFor(c.w, c.h), c.expected, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(CanvasTest, DrawsTextImageAndButtonHeadless) {
    ASSERT_FALSE(Font::FilePath().empty()) << "a CJK font must be installed (fonts-wqy-microhei)";
    SceneObject* title = MakeRect("title", 10, 120, 300, 48);
    auto* text = title->AddComponent<Text>();
    text->SetText("开始游戏");
    text->fontSize = 40;
    text->color = Color::green();
    text->alignment = TextAnchor::MiddleCenter;

    SceneObject* picture_ = MakeRect("picture", 20, 20, 60, 60);
    picture_->AddComponent<Image>()->sprite = SolidSprite(Color32(255, 0, 0, 255));

    SceneObject* buttonObject = MakeRect("button", 200, 20, 100, 40);
    auto* face = buttonObject->AddComponent<Image>();
    face->color = Color::blue();
    auto* button = buttonObject->AddComponent<Button>();
    button->targetGraphic = face;

    Frame();
    const std::vector<uint8_t> png = picture->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    // Beside the test program, to be looked at.
    std::error_code ec;
    // The link to the running program exists on Linux. If it can't be read, the error code keeps
    // this from throwing, the path stays empty and the picture goes to the working directory.
    const auto shot =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "ui_canvas_frame.png";
    std::ofstream(shot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

    EXPECT_EQ(At(50, 50), Color32(255, 0, 0, 255)) << "image centre";
    EXPECT_EQ(At(15, 50), Color32(0, 0, 0, 255)) << "left of the image";
    EXPECT_EQ(At(250, 40).b, 255) << "button face";
    EXPECT_EQ(At(250, 70), Color32(0, 0, 0, 255)) << "above the button";
    // The title's glyphs: green pixels in the middle of its rectangle, none near its ends.
    const int lit =
        CountPixels(*picture, Rect(80, 120, 160, 48), [](Color32 c) { return c.g > 128 && c.r < 100; });
    EXPECT_GT(lit, 300);
    EXPECT_EQ(CountPixels(*picture, Rect(10, 120, 40, 48), [](Color32 c) { return c.g > 128; }), 0);
}

TEST_F(CanvasTest, FilledImagesShowTheirFraction) {
    SceneObject* o = MakeRect("bar", 0, 0, 100, 100);
    auto* image = o->AddComponent<Image>();
    image->color = Color::white();
    image->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        std::vector<std::pair<int, int>> lit, dark;
    };
    // Origin 0 fills from the left or the bottom, origin 1 from the opposite side. On the
    // 100-pixel bar, 0.3 from the left lights x below 30, so 25 is lit and 40 is dark. Three
    // quarters of the circle leave just the upper-left quadrant dark.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.3f, {{10, 50}, {25, 90}}, {{40, 50}, {90, 10}}},
        {FillMethod::Horizontal, 1, 0.3f, {{90, 50}}, {{50, 50}, {10, 50}}},
        {FillMethod::Vertical, 0, 0.5f, {{50, 20}}, {{50, 70}}},
        {FillMethod::Vertical, 1, 0.5f, {{50, 80}}, {{50, 20}}},
        // A quarter clockwise from the top: the upper-right quadrant only.
        {FillMethod::Radial360, 0, 0.25f, {{70, 70}, {95, 95}}, {{30, 70}, {30, 30}, {70, 30}}},
        {FillMethod::Radial360, 0, 0.75f, {{70, 70}, {70, 30}, {30, 30}}, {{30, 70}}},
        {FillMethod::Horizontal, 0, 0.0f, {}, {{1, 1}, {50, 50}}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        Frame();
        for (auto [x, y] : c.lit)
            EXPECT_EQ(At(x, y).r, 255) << int(c.method) << " " << c.amount << " at " << x << "," << y;
        for (auto [x, y] : c.dark)
            EXPECT_EQ(At(x, y).r, 0) << int(c.method) << " " << c.amount << " at " << x << "," << y;
    }
}

TEST_F(CanvasTest, CanvasGroupsFadeAndSortingOrdersStack) {
    SceneObject* o = MakeRect("panel", 0, 0, 100, 100);
    o->AddComponent<Image>()->color = Color::white();
    auto* group = o->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Frame();
    // White at half alpha over black: 255 * 0.5 is about 128.
    EXPECT_NEAR(At(50, 50).r, 128, 2);

    // A second canvas of higher order draws over the first whatever the creation order.
    SceneObject* top = Make("Top");
    auto* topCanvas = top->AddComponent<Canvas>();
    topCanvas->sortingOrder = 5;
    // The first canvas is raised above the second, so the older one wins here. That rules out
    // creation order as the reason.
    canvas->sortingOrder = 10;
    SceneObject* cover = MakeRect("cover", 0, 0, 100, 100, &top->transform());
    cover->AddComponent<Image>()->color = Color::red();
    // Back to opaque, or the cover's red would show through the panel.
    group->alpha = 1.0f;
    Frame();
    EXPECT_EQ(At(50, 50), Color32(255, 255, 255, 255)) << "order 10 over order 5";
    topCanvas->sortingOrder = 20;
    Frame();
    EXPECT_EQ(At(50, 50), Color32(255, 0, 0, 255));
}

TEST_F(CanvasTest, RaycastsReturnFrontMostFirstAndSkipNonTargets) {
    SceneObject* back = MakeRect("back", 0, 0, 200, 100);
    back->AddComponent<Image>();
    // Placed relative to its parent, whose corner is at the screen's origin, so it covers x 50 to
    // 100 and y 25 to 75. The ghost covers the same area but is no raycast target.
    SceneObject* front = MakeRect("front", 50, 25, 50, 50, &back->transform());
    front->AddComponent<Image>();
    SceneObject* ghost = MakeRect("ghost", 50, 25, 50, 50);
    ghost->AddComponent<Image>()->raycastTarget = false;

    const auto hits = events->RaycastAll({75, 50});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, front);
    EXPECT_EQ(hits[1].object, back);
    EXPECT_EQ(events->RaycastAll({10, 10}).size(), 1u);
    EXPECT_TRUE(events->RaycastAll({250, 150}).empty());

    // The group sits on the parent but also takes the child out of the raycast, so both hits
    // disappear.
    back->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_TRUE(events->RaycastAll({75, 50}).empty())
        << "a group that does not block lets the pointer through";
}

}  // namespace
