// A canvas of 500 widgets (an image each, a text on every tenth) in a grid layout group: the cost
// of a full layout rebuild, and of a frame when nothing changed, where "rebuilds/frame" should be
// zero (the dirty check finds nothing to do).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct Scene500 {
    explicit Scene500(int widgets) {
        Screen::SetSize(1280, 720);
        SceneObject* root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        SceneObject* gridObject = SceneObject::Create("Grid", &root->transform());
        grid = static_cast<RectTransform*>(&gridObject->AddComponent<RectTransform>()->transform());
        grid->SetAnchorMin({0, 0});
        grid->SetAnchorMax({1, 1});
        auto* layout = gridObject->AddComponent<GridLayoutGroup>();
        layout->cellSize = {48, 24};
        layout->cellSpacing = {2, 2};
        for (int i = 0; i < widgets; ++i) {
            SceneObject* w = SceneObject::Create("W" + std::to_string(i), grid);
            w->AddComponent<RectTransform>();
            w->AddComponent<Image>()->color = Color(0.2f, 0.4f, 0.8f, 1.0f);
            if (i % 10 == 0) {
                SceneObject* label = SceneObject::Create("Label", &w->transform());
                label->AddComponent<RectTransform>();
                label->AddComponent<Text>()->SetText("升级 " + std::to_string(i));
            }
        }
        Canvas::ForceUpdateCanvases();
    }
    World world;
    Canvas* canvas = nullptr;
    RectTransform* grid = nullptr;
};

void BM_LayoutRebuild(benchmark::State& state) {
    Scene500 scene(static_cast<int>(state.range(0)));
    const int64_t before = LayoutRebuilder::rebuildCount();
    for (auto _ : state) {
        LayoutRebuilder::MarkLayoutForRebuild(*scene.grid);
        Canvas::ForceUpdateCanvases();
    }
    state.counters["rebuilds/iter"] = static_cast<double>(LayoutRebuilder::rebuildCount() - before) /
                                      static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayoutRebuild)->Arg(500)->Unit(benchmark::kMicrosecond);

// The layout check and the draw of one frame into a headless window, nothing changed.
void BM_UnchangedFrame(benchmark::State& state) {
    Scene500 scene(static_cast<int>(state.range(0)));
    auto window = Window::Open({.width = 1280, .height = 720, .headless = true});
    if (!window) {
        state.SkipWithError("no headless window");
        return;
    }
    RenderPipeline pipeline(*window);
    pipeline.Render();  // glyphs drawn once
    const int64_t before = LayoutRebuilder::rebuildCount();
    for (auto _ : state) pipeline.Render();
    state.counters["rebuilds/frame"] = static_cast<double>(LayoutRebuilder::rebuildCount() - before) /
                                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_UnchangedFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

// The layout check alone, without drawing.
void BM_UnchangedLayoutCheck(benchmark::State& state) {
    Scene500 scene(static_cast<int>(state.range(0)));
    const int64_t before = LayoutRebuilder::rebuildCount();
    for (auto _ : state) Canvas::ForceUpdateCanvases();
    state.counters["rebuilds/frame"] = static_cast<double>(LayoutRebuilder::rebuildCount() - before) /
                                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_UnchangedLayoutCheck)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
