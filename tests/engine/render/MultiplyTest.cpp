#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTest.h"

using namespace engine;

namespace {

std::vector<Color32> TopDown(const Texture2D& t) {
    std::vector<Color32> rows(t.GetPixels().size());
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            rows[size_t(t.height() - 1 - y) * t.width() + x] = t.GetPixel(x, y);
    return rows;
}

// The picture as the back end's own multiplying copy makes it: the light texture stretched
// over `dst` (smoothly) and multiplied into `below`, all on a software renderer of its own.
std::vector<Color32> BackEndMultiply(const Texture2D& below, const Texture2D& light, SDL_Rect dst) {
    const int w = below.width(), h = below.height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto upload = [&](const Texture2D& t) {
        const std::vector<Color32> rows = TopDown(t);
        SDL_Texture* s = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           t.width(), t.height());
        SDL_UpdateTexture(s, nullptr, rows.data(), t.width() * 4);
        return s;
    };
    SDL_Texture* back = upload(below);
    SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    SDL_Texture* over = upload(light);
    SDL_SetTextureBlendMode(over, SDL_BLENDMODE_MOD);
    SDL_SetTextureScaleMode(over, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, over, nullptr, &dst);
    std::vector<Color32> out(size_t(w) * h);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return out;
}

class MultiplyTest : public RenderTest {
protected:
    void TearDown() override {
        RenderPipeline::RemovePass("test.light");
        RenderTest::TearDown();
    }
};

// A light map laid over the picture with a multiplying quad gives the back end's own result to
// the pixel, wherever it lies: the software path multiplies on the CPU, the rest copies.
TEST_F(MultiplyTest, AMultiplyingQuadGivesTheBackEndsPixels) {
    // A picture of many colours under the whole view, 16 x 9 texels of 10 pixels each.
    Texture2D* ground = new Texture2D(16, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            ground->SetPixel(
                x, y, Color32(uint8_t(x * 16 + 7), uint8_t(y * 28 + 3), uint8_t((x * y * 37) & 255), 255));
    ground->filterMode = FilterMode::Point;
    ground->Apply();
    Sprite* sprite = Sprite::Create(ground, Rect(0, 0, 16, 9), {0.5f, 0.5f}, 1.0f);
    MakeSprite("ground", sprite, {0, 0, 0});
    Texture2D* light = new Texture2D(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            light->SetPixel(
                x, y, Color32(uint8_t(255 - x * 30), uint8_t(90 + y * 40), uint8_t(x * y * 11 + 20), 255));
    light->Apply();

    struct Case {
        const char* name;
        Rect world;     // the quad, in world units
        Rect viewport;  // the camera's part of the screen
        SDL_Rect pixels;
    };
    const std::vector<Case> cases = {
        {"the whole screen", Rect(-8, -4.5f, 16, 9), Rect(0, 0, 1, 1), {0, 0, 160, 90}},
        {"part of it", Rect(-5, -2, 8, 5), Rect(0, 0, 1, 1), {30, 15, 80, 50}},
        {"partly off screen", Rect(-10, -2, 13, 5), Rect(0, 0, 1, 1), {-20, 15, 130, 50}},
        {"the right half's camera", Rect(-4, -4.5f, 8, 9), Rect(0.5f, 0, 0.5f, 1), {80, 0, 80, 90}},
    };
    for (const Case& c : cases) {
        camera->rect = c.viewport;
        RenderPipeline::RemovePass("test.light");
        Frame();
        const auto below = window->ReadPixels();
        RenderPipeline::AddPass("test.light", RenderPipeline::Stage::AfterScene, 0, [&](RenderContext& into) {
            const Rect& r = c.world;
            into.DrawQuad(light,
                          {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMax(), r.yMin(), 0),
                           Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMin(), r.yMax(), 0)},
                          Rect(0, 0, 7, 5), Color::white(), BlendMode::Multiply);
        });
        Frame();
        const std::vector<Color32> expected = BackEndMultiply(*below, *light, c.pixels);
        const std::vector<Color32> got = TopDown(*picture);
        int differing = 0;
        for (size_t i = 0; i < got.size(); ++i) differing += !(got[i] == expected[i]);
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_FALSE(TopDown(*below) == got) << c.name << ": the light changed nothing";
    }
    Object::DestroyImmediate(sprite);
    Object::DestroyImmediate(ground);
    Object::DestroyImmediate(light);
}

}  // namespace
