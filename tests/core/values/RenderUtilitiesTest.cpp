/*
 * Runs three rendering helpers against small sets of cases: one builds a texture filled with a
 * single colour, one halves the screen size, and one replaces a sprite colour's alpha. The screen
 * size is state shared by the whole process, so the test that changes it ends by setting 1280 x
 * 720 for whatever runs next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineTest.h"
#include "core/values/ScreenUtility.h"
#include "core/values/SpriteRendererX.h"
#include "core/values/Texture2DUtility.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using namespace Gravik;

namespace {

TEST(Texture2DUtility, CreateFillsEveryPixelAndApplies) {
    struct Case {
        int width, height;
        Color color;
    };
    // A 0 x 5 request must still give a texture that reports both sizes; 0 * 5 pixels makes the
    // expected vector empty.
    const Case cases[] = {{4, 3, Color(1, 0.5f, 0, 1)}, {1, 1, Color::clear()}, {0, 5, Color::red()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        std::unique_ptr<Texture2D> texture(Texture2DUtility::Create(c.width, c.height, c.color));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), c.width);
        EXPECT_EQ(texture->height(), c.height);
        EXPECT_FALSE(texture->isDirty());
        EXPECT_EQ(texture->GetPixels(),
                  std::vector<Color32>(static_cast<size_t>(c.width * c.height), Color32(c.color)));
    }
}

TEST(ScreenUtility, GetCenterIsHalfTheScreenInPixels) {
    struct Case {
        int width, height;
        Vector2 center;
    };
    // Odd sizes keep their half pixel: 801 / 2 is 400.5, which an integer division would cut to
    // 400.
    const Case cases[] = {{1280, 720, {640, 360}}, {801, 601, {400.5f, 300.5f}}, {1, 1, {0.5f, 0.5f}}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(ScreenUtility::GetCenter(), c.center) << c.width << " x " << c.height;
    }
    Screen::SetSize(1280, 720);
}

TEST_F(EngineTest, SetAlphaKeepsTheRendererColoursOtherChannels) {
    auto* renderer = Make("Sprite")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->color, Color::white());
    const float alphas[] = {0.25f, 0.0f, 1.0f};
    renderer->color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    for (float alpha : alphas) {
        SpriteRendererX::SetAlpha(*renderer, alpha);
        EXPECT_EQ(renderer->color, Color(0.2f, 0.4f, 0.6f, alpha));
    }
}

}  // namespace
