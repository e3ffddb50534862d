/*
 * Checks the pixel store of a texture, the sprites cut from it and the field names registered for
 * reflection. Writes go through SetPixel or SetPixels and raise a dirty flag that Apply lowers,
 * while reads go through the wrap mode. Refused calls leave the data as it was and are seen
 * through counts in a LogCapture, which add up over a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

const Color32 kRed(255, 0, 0, 255);
const Color32 kBlue(0, 0, 255, 128);

TEST(Texture2D, PixelsAreStoredRowByRowFromTheBottomLeft) {
    Texture2D texture(3, 2);
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    ASSERT_EQ(texture.GetPixels().size(), 6u);
    EXPECT_EQ(texture.GetPixel(2, 1), Color32());
    EXPECT_FALSE(texture.isDirty());

    texture.SetPixel(2, 0, kRed);
    texture.SetPixel(0, 1, Color(0, 0, 1, 0.5f));  // colours are stored as 8-bit channels
    EXPECT_EQ(texture.GetPixel(2, 0), kRed);
    EXPECT_EQ(texture.GetPixel(0, 1), kBlue);
    // The index is y * width + x, so (2, 0) is element 2 and (0, 1) is element 3.
    EXPECT_EQ(texture.GetPixels()[2], kRed);
    EXPECT_EQ(texture.GetPixels()[3], kBlue);
    EXPECT_TRUE(texture.isDirty());
    texture.Apply();
    EXPECT_FALSE(texture.isDirty());

    std::vector<Color32> all(6, kBlue);
    texture.SetPixels(all);
    EXPECT_EQ(texture.GetPixels(), all);
    EXPECT_TRUE(texture.isDirty());
}

TEST(Texture2D, RefusesBadWritesWithALogLine) {
    Texture2D texture(2, 2);
    texture.Apply();
    LogCapture log;
    texture.SetPixel(2, 0, kRed);
    texture.SetPixel(0, -1, kRed);
    // Three colours for four pixels: the whole array is refused as an error, with no partial copy,
    // while the two stray single pixels above are warnings.
    texture.SetPixels(std::vector<Color32>(3, kRed));
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(texture.GetPixels(), std::vector<Color32>(4, Color32()));
    EXPECT_FALSE(texture.isDirty());

    Texture2D negative(-1, 4);
    Texture2D huge(Texture2D::MaxSize + 1, 1);
    // The count includes the earlier array error: 1 + 2 refused sizes. Both textures still exist,
    // but empty.
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    EXPECT_EQ(negative.width(), 0);
    EXPECT_EQ(huge.GetPixels().size(), 0u);
    EXPECT_EQ(huge.GetPixel(0, 0), Color32());
}

TEST(Texture2D, ReadsOutsideTheTextureFollowTheWrapMode) {
    Texture2D texture(3, 1);
    // Red holds the column number, so the value read back tells which column the wrap mode chose.
    for (int x = 0; x < 3; ++x) texture.SetPixel(x, 0, Color32(static_cast<uint8_t>(x), 0, 0, 255));
    struct Case {
        TextureWrapMode mode;
        int x;
        int expected;
    };
    // With three columns, Repeat takes 7 to 7 - 2 * 3 = 1. Mirror runs 0 1 2 2 1 0 and starts
    // over, so 3 gives 2 and 6 gives 0. MirrorOnce reflects -2 to 1, but -9 reflects to 8 and is
    // held at the last column, 2.
    const Case cases[] = {
        {TextureWrapMode::Repeat, 3, 0},      {TextureWrapMode::Repeat, -1, 2},
        {TextureWrapMode::Repeat, 7, 1},      {TextureWrapMode::Clamp, -5, 0},
        {TextureWrapMode::Clamp, 9, 2},       {TextureWrapMode::Mirror, 3, 2},
        {TextureWrapMode::Mirror, 5, 0},      {TextureWrapMode::Mirror, -1, 0},
        {TextureWrapMode::Mirror, 6, 0},      {TextureWrapMode::MirrorOnce, -2, 1},
        {TextureWrapMode::MirrorOnce, -9, 2}, {TextureWrapMode::MirrorOnce, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " at " << c.x);
        texture.wrapMode = c.mode;
        EXPECT_EQ(texture.GetPixel(c.x, 0).r, c.expected);
    }
}

TEST(Sprite, CoversItsRectangleAroundThePivot) {
    Texture2D texture(64, 32);
    std::unique_ptr<Sprite> centred(Sprite::Create(&texture, Rect(0, 0, 64, 32)));
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->texture(), &texture);
    EXPECT_EQ(centred->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(centred->bounds().center, Vector3(0, 0, 0));
    EXPECT_EQ(centred->bounds().size(), Vector3(0.64f, 0.32f, 0));

    // 16 pixels at 16 per unit make one unit. The rectangle's offset in the texture picks the
    // pixels and does not move the bounds.
    std::unique_ptr<Sprite> corner(Sprite::Create(&texture, Rect(16, 0, 16, 16), {0, 0}, 16));
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(corner->bounds().max(), Vector3(1, 1, 0));
}

TEST(Sprite, CreateRefusesAMissingTextureAnOutsideRectAndABadScale) {
    Texture2D texture(16, 16);
    LogCapture log;
    EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1)), nullptr);
    // 8 + 9 = 17 runs one pixel past the width of 16; the height, 8 + 8, just fits.
    EXPECT_EQ(Sprite::Create(&texture, Rect(8, 8, 9, 8)), nullptr);
    EXPECT_EQ(Sprite::Create(&texture, Rect(-1, 0, 4, 4)), nullptr);
    EXPECT_EQ(Sprite::Create(&texture, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 0), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 4u);
}

TEST(SpriteRenderer, RegistersItsFields) {
    const TypeInfo* info = TypeRegistry::Find("SpriteRenderer");
    ASSERT_NE(info, nullptr);
    // Fields are looked up by string, so renaming one in the registration breaks this list and not
    // the build.
    for (const char* field : {"sprite", "color", "flipX", "flipY", "sortingOrder", "sortingLayerName"})
        EXPECT_NE(info->FindField(field), nullptr) << field;
    EXPECT_NE(TypeRegistry::Find("Camera"), nullptr);
    EXPECT_NE(TypeRegistry::Find("Texture2D"), nullptr);
}

}  // namespace
