/*
 * Renders Chinese text off screen and counts green pixels within the bounds the renderer reports,
 * then checks that a font which cannot be loaded yields nothing. The font path and log handler are
 * process-wide, so the second test swaps both and puts the handler back before its assertions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextRenderer.h"

using namespace engine;

namespace {

class TextTest : public RenderTest {};

// World units become pixels at 10 per unit with the origin at pixel (80, 45): a bound at x = -3
// starts at column 50.
int LitPixels(const Texture2D& picture, const Bounds& b) {
    int lit = 0;
    for (int y = static_cast<int>(45 + b.min().y * 10); y < 45 + b.max().y * 10; ++y)
        for (int x = static_cast<int>(80 + b.min().x * 10); x < 80 + b.max().x * 10; ++x)
            if (picture.GetPixel(x, y).g > 128) ++lit;
    return lit;
}

TEST_F(TextTest, SimplifiedChineseIsDrawnInsideItsBounds) {
    ASSERT_FALSE(Font::FilePath().empty()) << "a CJK font must be installed (fonts-wqy-microhei)";
    SceneObject* o = Make("title");
    auto* text = o->AddComponent<TextRenderer>();
    text->text = "开始游戏";
    text->color = Color::green();
    text->characterSize = 2.0f;
    Frame();
    const Bounds b = text->bounds();
    // Four glyphs on a line two units high (with its ascent and descent), centred on the position.
    EXPECT_GT(b.size().x, 5.5f);
    EXPECT_LT(b.size().x, 8.5f);
    EXPECT_NEAR(b.center.x, 0.0f, 0.05f);
    EXPECT_GT(LitPixels(*picture, b), 200) << "glyph pixels";
    EXPECT_EQ(At(-7.5f, 3.5f), Color32(0, 0, 0, 255)) << "outside stays background";

    // Left alignment makes the object's position the left edge of the line, not its centre.
    text->alignment = TextAlignment::Left;
    Frame();
    EXPECT_NEAR(text->bounds().min().x, 0.0f, 0.05f);
    EXPECT_GT(LitPixels(*picture, text->bounds()), 200);
}

TEST_F(TextTest, AMissingFontFileDrawsNothingAndSaysSoOnce) {
    std::vector<std::string> logged;
    auto previous = Log::SetHandler([&](const LogEntry& e) { logged.push_back(e.message); });
    Font::SetFilePath("does-not-exist.ttf");
    EXPECT_FALSE(Font::RenderText("你好", 32));
    // Asking again for the same missing file must fail without a second log entry.
    EXPECT_FALSE(Font::RenderText("你好", 32));
    EXPECT_EQ(Font::Measure("你好", 32), Vector2(0, 0));
    Font::SetFilePath("");
    Log::SetHandler(previous);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("does-not-exist.ttf"), std::string::npos);
}

}  // namespace
