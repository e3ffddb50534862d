// The light pass at 1280x720 with the software renderer: a floor filling the view, point lights
// scattered over it with an ambient light, a room's worth of wall tiles casting shadows.
// Compare with lights 0 (the same picture without the pass) to see the pass's own cost.
//
//   build/bench/bench/bench_lighting
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Smoke.h"
#include "engine/light/Light2D.h"
#include "engine/light/LightCollider2D.h"
#include "engine/light/LightingManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"

using namespace engine;

namespace {

// Builds one scene from the run's three arguments, then times whole frames of it: a world step, a
// pipeline render and a window present. Walls and lights are drawn from one generator with a fixed
// seed, so runs differ only by their arguments. The scene is complete before the timed loop
// starts, and the loop changes nothing in it.
constexpr int kWidth = 1280, kHeight = 720;
constexpr float kHalfHeight = 6.0f;  // a view 21 x 12 units, as a level shows

class Wall : public TileAsset {
public:
    // Sets the collider type alone and assigns no sprite, so these tiles matter for their shape,
    // not their look.
    void GetTileData(const Vector3Int&, const TilemapView&, TileData& data) override {
        data.colliderType = TileColliderType::Grid;
    }
};

// range(0): point lights (0: no lighting); range(1): screen pixels per texel; range(2): shadows.
void BM_LightPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto window = Window::Open({.width = kWidth, .height = kHeight, .headless = true});
    Screen::SetSize(kWidth, kHeight);
    World world;
    RenderPipeline pipeline(*window);
    SceneObject* cam = SceneObject::Create("camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = kHalfHeight;

    auto* floorPixels = new Texture2D(64, 64);
    floorPixels->SetPixels(std::vector<Color32>(64 * 64, Color32(150, 140, 120, 255)));
    floorPixels->Apply();
    SceneObject* floor = SceneObject::Create("floor");
    floor->transform().SetLocalScale({24, 14, 1});
    // 64 pixels at 64 per unit make a 1 x 1 sprite; the 24 x 14 scale then covers the view, which
    // is 12 high and 12 * 1280 / 720 = 21.3 wide.
    Sprite* floorSprite = Sprite::Create(floorPixels, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 64);
    floor->AddComponent<SpriteRenderer>()->sprite = floorSprite;

    Wall wall;
    SceneObject* grid = SceneObject::Create("grid");
    grid->AddComponent<Grid>();
    SceneObject* walls = SceneObject::Create("walls");
    walls->transform().SetParent(&grid->transform());
    auto* map = walls->AddComponent<Tilemap>();
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> cx(-11, 10), cy(-7, 6);
    // Draws can repeat a cell, so 60 is the upper limit of walls, not their exact number.
    for (int i = 0; i < 60; ++i) map->SetTile({cx(rng), cy(rng), 0}, &wall);
    if (state.range(2)) walls->AddComponent<TilemapLightCollider2D>();

    // With no lights there is no manager or ambient light either, and the texel argument goes
    // unread.
    if (count > 0) {
        auto* manager = SceneObject::Create("lighting")->AddComponent<LightingManager>();
        // At 4 pixels per texel, 1280x720 comes to 320x180 texels; at 2 it is 640x360, four times
        // as many.
        manager->pixelsPerTexel = static_cast<int32_t>(state.range(1));
        SceneObject::Create("ambient")->AddComponent<GlobalLight2D>()->intensity = 0.3f;
        std::uniform_real_distribution<float> x(-10.5f, 10.5f), y(-6, 6), r(1.5f, 3.5f);
        for (int i = 0; i < count; ++i) {
            auto* light = SceneObject::Create("light")->AddComponent<PointLight2D>();
            // Braces fix the order of the draws, x before y, so the 16-light run has the same
            // lights as the first 16 of the 64-light runs.
            light->transform().SetPosition({x(rng), y(rng), 0});
            light->outerRadius = r(rng);
            light->color = Color(1.0f, 0.8f, 0.5f, 1.0f);
        }
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        pipeline.Render();
        window->Present();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Object::DestroyImmediate(floorSprite);
    Object::DestroyImmediate(floorPixels);
}
// The 64, 4, 1 row is the reference: each other lit row changes one argument from it.
BENCHMARK(BM_LightPass)
    ->Args({0, 4, 1})
    ->Args({64, 4, 0})
    ->Args({64, 4, 1})
    ->Args({64, 2, 1})
    ->Args({16, 4, 1})
    ->ArgNames({"lights", "texel_px", "shadows"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(BenchSmoke() ? 1e-6 : 2.0);

}  // namespace

BENCHMARK_MAIN();
