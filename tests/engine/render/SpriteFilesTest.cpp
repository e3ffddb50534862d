/*
 * Checks how image files and their optional JSON side files become sprites, and that textures
 * survive a PNG round trip. The fixture writes real files into a content folder, loads them
 * through Resources and collects log messages, so tests can check both the result and the
 * complaint. A bad side file costs only its settings, a bad slice only itself, while an unreadable
 * image gives no sprite.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../assets/ContentFolder.h"
#include "EngineTest.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

class SpriteFilesTest : public EngineTest {
protected:
    ContentFolder content;
    std::vector<std::string> logged;
    LogHandler previous;

    void SetUp() override {
        EngineTest::SetUp();
        // The handler writes into this fixture, so TearDown must put the previous one back before
        // the fixture is gone.
        previous = Log::SetHandler([this](const LogEntry& e) { logged.push_back(e.message); });
    }
    void TearDown() override {
        Log::SetHandler(previous);
        EngineTest::TearDown();
    }

    // A w x h image whose pixel (x, y from the top) has red x * 10 and green y * 10.
    void WriteImage(const std::string& path, int w, int h) {
        Texture2D t(w, h);
        // Texture rows count from the bottom, so y is flipped: in an image 4 high, the file's top
        // row y = 0 goes to texture row 3. Coordinates must stay at 25 or below for the colours to
        // fit in a byte.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t.SetPixel(x, h - 1 - y, Color32(uint8_t(x * 10), uint8_t(y * 10), 0, 255));
        auto bytes = t.EncodeToPNG();
        ASSERT_FALSE(bytes.empty());
        auto file = content.Root() / "Resources" / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test loads it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

TEST_F(SpriteFilesTest, AnImageWithoutSideFileIsOneSpriteWithDefaults) {
    WriteImage("Sprites/Plain", 8, 4);
    Sprite* s = Resources::Load<Sprite>("Sprites/Plain");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect(), Rect(0, 0, 8, 4));
    EXPECT_EQ(s->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(s->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(s->name(), "Plain");
    // Rows are read top-down from the file, kept bottom-up: the file's top-left pixel is (0, 3).
    EXPECT_EQ(s->texture()->GetPixel(0, 3), Color32(0, 0, 0, 255));
    // The bottom right pixel is x = 7, y = 3 from the top, hence red 70 and green 30.
    EXPECT_EQ(s->texture()->GetPixel(7, 0), Color32(70, 30, 0, 255));
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Plain"), s) << "cached";
    EXPECT_EQ(Resources::Load<Texture2D>("Sprites/Plain"), s->texture());
}

TEST_F(SpriteFilesTest, SlicesOfAnAtlasLoadByNameAndAll) {
    WriteImage("Sprites/Icons", 8, 8);
    // Settings at the top level apply to each slice that does not give its own: Sword takes them
    // all, Shield overrides pivot, scale and border. Broken has no rect and Huge does not fit the
    // 8 x 8 image.
    content.Write("Resources/Sprites/Icons.json", R"({
        "pixelsPerUnit": 4, "pivot": [0.5, 0], "filterMode": "Point", "border": [1, 1, 1, 1],
        "slices": [
            {"name": "Sword", "rect": [0, 0, 4, 2]},
            {"name": "Shield", "rect": [4, 6, 4, 2], "pivot": [0, 1], "pixelsPerUnit": 2, "border": [1, 0, 2, 1]},
            {"name": "Broken"},
            {"name": "Huge", "rect": [0, 0, 80, 80]}
        ]})");
    Sprite* sword = Resources::Load<Sprite>("Sprites/Icons/Sword");
    ASSERT_TRUE(sword);
    // [0, 0, 4, 2] from the top of an 8-high image is y 6..8 from the bottom.
    EXPECT_EQ(sword->rect(), Rect(0, 6, 4, 2));
    EXPECT_EQ(sword->pivot(), Vector2(0.5f, 0.0f));
    EXPECT_EQ(sword->pixelsPerUnit(), 4.0f);
    EXPECT_EQ(sword->texture()->filterMode, FilterMode::Point);
    EXPECT_EQ(sword->border(), Vector4(1, 1, 1, 1)) << "the file's border";
    Sprite* shield = Resources::Load<Sprite>("Sprites/Icons/Shield");
    ASSERT_TRUE(shield);
    // Only the rect is flipped: 8 - 6 - 2 = 0 from the bottom. The pivot [0, 1] is kept as
    // written.
    EXPECT_EQ(shield->rect(), Rect(4, 0, 4, 2));
    EXPECT_EQ(shield->pivot(), Vector2(0.0f, 1.0f));
    EXPECT_EQ(shield->pixelsPerUnit(), 2.0f);
    EXPECT_EQ(shield->border(), Vector4(1, 0, 2, 1));
    EXPECT_EQ(sword->texture(), shield->texture()) << "one atlas texture";

    // The bad slices are reported with the file and place, and left out; the rest still load.
    auto all = Resources::LoadAll<Sprite>("Sprites/Icons");
    std::vector<std::string> names;
    for (auto* s : all) names.push_back(s->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Sword", "Shield"}));
    auto inFolder = Resources::LoadAll<Sprite>("Sprites");
    // Loading the folder gives the two good slices and no extra sprite for the whole image.
    EXPECT_EQ(inFolder.size(), 2u);
    bool namedPlace = false;
    for (const auto& m : logged)
        namedPlace |= m.find("Resources/Sprites/Icons.json: slices[2]") != std::string::npos;
    EXPECT_TRUE(namedPlace);
    EXPECT_FALSE(Resources::TryLoad<Sprite>("Sprites/Icons/Nothing"));
    // A scene's asset reference to the path finds the sprite, not the side file's text.
    EXPECT_TRUE(dynamic_cast<Sprite*>(Resources::LoadAny("Sprites/Icons/Shield")));
}

TEST_F(SpriteFilesTest, BadFilesFallBackWithOneLineNamingThem) {
    struct Case {
        const char* name;
        std::string side;
        const char* logs;
    };
    const std::vector<Case> cases = {
        {"side file not JSON", "{nope", "Resources/Sprites/A.json: not valid JSON"},
        {"pixelsPerUnit zero", R"({"pixelsPerUnit": 0})", "Sprites/A.json: pixelsPerUnit"},
        {"pivot not a pair", R"({"pivot": 3})", "Sprites/A.json: pivot"},
        {"border with a negative side", R"({"border": [1, -1, 0, 0]})", "Sprites/A.json: border"},
        {"border wider than the image", R"({"border": [2, 0, 1, 0]})", "Sprites/A.json: border"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same path, so the cached sprite must go first or Load would return
        // the previous case's result.
        Resources::UnloadAll();
        content.Write("Resources/Sprites/A.json", c.side);
        WriteImage("Sprites/A", 2, 2);
        // Cleared just before loading, so the single message counted below comes from Load.
        logged.clear();
        Sprite* s = Resources::Load<Sprite>("Sprites/A");
        ASSERT_TRUE(s) << "the image is used with default settings";
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(c.logs), std::string::npos) << logged[0];
        // The default scale and an empty border show that nothing from the bad side file was
        // applied. In the last case the left and right borders add up to 2 + 1 = 3, more than the
        // image's width of 2.
        EXPECT_EQ(s->pixelsPerUnit(), 100.0f);
        EXPECT_EQ(s->border(), Vector4::zero());
    }
    content.Write("Resources/Sprites/Corrupt.png", "not an image");
    logged.clear();
    EXPECT_FALSE(Resources::Load<Sprite>("Sprites/Corrupt"));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("Corrupt.png"), std::string::npos);
}

TEST(TextureTest, EncodesToPngAndReadsBack) {
    // Unequal sides and marked opposite corners make a swapped or flipped axis show up in the
    // comparison. The half-transparent pixel checks that alpha and colour both come back
    // unchanged.
    Texture2D t(3, 2);
    t.SetPixel(0, 0, Color32(1, 2, 3, 255));
    t.SetPixel(2, 1, Color32(200, 100, 50, 128));
    const auto bytes = t.EncodeToPNG();
    // A PNG starts with an 8-byte signature whose second byte is the letter P.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    auto file = std::filesystem::temp_directory_path() / "gravik-texture-roundtrip.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto back = Texture2D::LoadFile(file.string());
    // Removed before the assertion, so a failed load does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixels(), t.GetPixels());
    EXPECT_FALSE(back->isDirty());
}

}  // namespace
