#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/base/Log.h"
#include "engine/camfx/CameraEffects.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// A headless 160 x 90 picture from a main camera at the origin showing 16 x 9 world units.
class CameraEffectsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        window = Window::Open({.width = 160, .height = 90, .headless = true});
        ASSERT_TRUE(window);
        Screen::SetSize(160, 90);
        pipeline = std::make_unique<RenderPipeline>(*window);
        SceneObject* object = Make("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition({0, 0, -10});
        camera = object->AddComponent<Camera>();
        camera->orthographicSize = 4.5f;
        camera->backgroundColor = Color(0, 0, 1, 1);
    }
    void TearDown() override {
        for (Object* o : owned) Object::DestroyImmediate(o);
        pipeline.reset();
        window.reset();
        Screen::SetSize(1280, 720);
        EngineTest::TearDown();
    }

    CameraView View() const { return RenderPipeline::ViewOf(*camera, 160, 90); }

    // A picture filling the view, drawn by a sprite at one texture pixel per screen pixel;
    // `paint` gives the colour of pixel (x, y) from the bottom-left.
    template <typename Paint>
    void Backdrop(Paint paint) {
        auto* texture = new Texture2D(160, 90);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 160; ++x) texture->SetPixel(x, y, paint(x, y));
        texture->Apply();
        owned.push_back(texture);
        Sprite* sprite = Sprite::Create(texture, Rect(0, 0, 160, 90), {0.5f, 0.5f}, 10.0f);
        owned.push_back(sprite);
        Make("Backdrop")->AddComponent<SpriteRenderer>()->sprite = sprite;
    }
    std::unique_ptr<Texture2D> Picture() {
        pipeline->Render();
        return window->ReadPixels();
    }
    // Pixels that differ between two pictures, within a box of pixels from the bottom-left.
    static int Differing(const Texture2D& a, const Texture2D& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
        return n;
    }
    Color32 CentrePixel() {
        pipeline->Render();
        picture = window->ReadPixels();
        return picture->GetPixel(80, 45);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<RenderPipeline> pipeline;
    std::unique_ptr<Texture2D> picture;
    Camera* camera = nullptr;
    std::vector<Object*> owned;
};

TEST_F(CameraEffectsTest, ParametersReachTheRendererAndClearAllResetsThem) {
    const CameraView plain = View();
    ASSERT_NEAR(plain.halfHeight, 4.5f, 1e-4f);

    ScreenShake* shake = CameraEffects::Shake(1.0f, 7.0f, 0.5f);
    ScreenZoom* zoom = CameraEffects::Zoom(0.75f, 0.5f, 1.0f, 0.5f);
    HitFlash* flash = CameraEffects::Hit(Color(1, 0, 0, 1), 1.0f);
    ScreenFade* fade = CameraEffects::FadeInOut(Color(0, 0, 0, 1), 1.0f);
    ASSERT_TRUE(shake && zoom && flash && fade);
    EXPECT_EQ(shake->speed, 7.0f);
    EXPECT_EQ(zoom->center, Vector2(0.75f, 0.5f));
    StepSeconds(0.5f);

    // Zoom at its peak halves the view and keeps its point (world x = 4) in place on the screen;
    // the shake moves the centre by no more than its size.
    const CameraView shaken = View();
    EXPECT_NEAR(shaken.halfHeight, 2.25f, 0.1f);
    EXPECT_NEAR(shaken.halfWidth, 4.0f, 0.2f);
    const Vector2 zoomOnly = Vector2(4, 0) + (Vector2(0, 0) - Vector2(4, 0)) * (shaken.halfHeight / 4.5f);
    const Vector2 shift = shaken.center - zoomOnly;
    EXPECT_GT(shift.magnitude(), 1e-3f);
    EXPECT_LE(shift.magnitude(), 0.5f * 0.75f);

    // The flash is half way out and fills the screen over the fade, which is at its darkest.
    Color32 seen = CentrePixel();
    EXPECT_NEAR(seen.r, 128, 20);
    EXPECT_EQ(seen.g, 0);
    EXPECT_LT(seen.b, 20);

    CameraEffects::ClearAll();
    const CameraView cleared = View();
    EXPECT_EQ(cleared.center, plain.center);
    EXPECT_FLOAT_EQ(cleared.halfHeight, plain.halfHeight);
    EXPECT_FALSE(shake->enabled());
    EXPECT_FALSE(flash->enabled());
    // Fades carry scene cuts, so they outlive a clear.
    EXPECT_TRUE(fade->enabled());
    seen = CentrePixel();
    EXPECT_LT(seen.r, 20);
    EXPECT_LT(seen.b, 20);
    fade->SetEnabled(false);
    EXPECT_EQ(CentrePixel().b, 255);
}

TEST_F(CameraEffectsTest, FlashFadesOutAndFadePeaksHalfwayThenBothSwitchOff) {
    struct Case {
        float at, flashAlpha, fadeAlpha;
    };
    HitFlash* flash = CameraEffects::Hit(Color(1, 1, 1, 0.8f), 1.0f);
    ScreenFade* fade = CameraEffects::FadeInOut(Color(0, 0, 0, 1), 1.0f);
    float now = 0.0f;
    for (const Case& c : {Case{0.25f, 0.6f, 0.5f}, Case{0.5f, 0.4f, 1.0f}, Case{0.75f, 0.2f, 0.5f}}) {
        SCOPED_TRACE(c.at);
        StepSeconds(c.at - now);
        now = flash->elapsed();
        const float slack = 2.5f * FrameDelta();
        EXPECT_NEAR(flash->Current().a, c.flashAlpha, slack);
        EXPECT_NEAR(fade->Current().a, c.fadeAlpha, 2 * slack);
    }
    StepSeconds(0.3f);
    EXPECT_FALSE(flash->enabled());
    EXPECT_FALSE(fade->enabled());

    // A new request starts over.
    EXPECT_EQ(CameraEffects::Hit(Color(1, 1, 1, 0.8f), 1.0f), flash);
    EXPECT_TRUE(flash->enabled());
    EXPECT_NEAR(flash->Current().a, 0.8f, 1e-4f);
}

TEST_F(CameraEffectsTest, AShockwaveReusesItsComponentAndRemovesItselfAtOneAndAHalfDurations) {
    Shockwave* wave = CameraEffects::Wave(0.5f, 0.5f, 0.1f, 0.1f);
    StepSeconds(0.05f);
    EXPECT_GT(wave->timer(), 0.0f);
    Shockwave* again = CameraEffects::Wave(0.2f, 0.8f, 0.5f, 0.3f);
    EXPECT_EQ(again, wave);
    EXPECT_EQ(camera->GetComponents<Shockwave>().size(), 1u);
    EXPECT_FLOAT_EQ(wave->timer(), 0.0f);
    EXPECT_EQ(wave->center, Vector2(0.2f, 0.8f));
    EXPECT_FLOAT_EQ(wave->size, 0.3f);

    StepSeconds(0.7f);
    ASSERT_EQ(camera->GetComponent<Shockwave>(), wave);
    EXPECT_GT(wave->timer(), 1.0f);
    StepSeconds(0.1f);
    EXPECT_EQ(camera->GetComponent<Shockwave>(), nullptr);
}

TEST_F(CameraEffectsTest, WithoutAMainCameraARequestLogsAndGivesNothing) {
    camera->sceneObject().SetTag("Untagged");
    std::vector<std::string> lines;
    LogHandler previous = Log::SetHandler([&](const LogEntry& e) { lines.push_back(e.message); });
    EXPECT_EQ(CameraEffects::Shake(1, 1, 1), nullptr);
    EXPECT_EQ(CameraEffects::Radial(0.5f, 0.5f, 1, 1), nullptr);
    CameraEffects::ClearAll();
    Log::SetHandler(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("CAMFX"), std::string::npos);
}

TEST_F(CameraEffectsTest, ARadialBlurSmearsThePictureTowardsItsCentreUntilCleared) {
    // A white block at pixels x 110 to 129 on blue.
    Backdrop([](int x, int) {
        return x >= 110 && x < 130 ? Color32(255, 255, 255, 255) : Color32(0, 0, 255, 255);
    });
    const auto plain = Picture();
    ASSERT_EQ(plain->GetPixel(135, 45), Color32(0, 0, 255, 255));

    CameraEffects::Radial(0.5f, 0.5f, 10.0f, 0.5f);
    const auto blurred = Picture();
    // Beyond the block, away from the centre, the block is smeared over the blue; the centre
    // and the side facing away from the block stay as they were.
    EXPECT_GT(blurred->GetPixel(135, 45).r, 100);
    EXPECT_LT(blurred->GetPixel(135, 45).r, 255);
    EXPECT_EQ(blurred->GetPixel(80, 45), plain->GetPixel(80, 45));
    EXPECT_EQ(blurred->GetPixel(20, 45), plain->GetPixel(20, 45));

    CameraEffects::ClearAll();
    EXPECT_EQ(Differing(*Picture(), *plain, 0, 0, 160, 90), 0);
}

TEST_F(CameraEffectsTest, AShockwaveRipplesOnlyTheRingItHasReached) {
    // Vertical bars three pixels wide, so any sideways push shows.
    Backdrop([](int x, int) { return (x / 3) % 2 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255); });
    const auto plain = Picture();
    Shockwave* wave = CameraEffects::Wave(0.5f, 0.5f, 1.0f, 0.1f);
    StepSeconds(0.3f);
    const float radius = wave->timer() * 90.0f;  // in pixels: the timer counts screen heights
    const auto rippled = Picture();
    const int ringStart = static_cast<int>(80 + radius - 8), ringEnd = static_cast<int>(80 + radius + 8);
    EXPECT_GT(Differing(*rippled, *plain, ringStart, 44, ringEnd, 47), 6);
    // Inside the ring and well beyond it the picture is untouched.
    EXPECT_EQ(Differing(*rippled, *plain, 70, 40, 90, 50), 0);
    EXPECT_EQ(Differing(*rippled, *plain, static_cast<int>(80 + radius + 12), 0, 160, 90), 0);
}

}  // namespace
