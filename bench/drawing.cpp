// Drawing many moving sprites from one atlas with the software renderer at 1280x720, beside SDL's
// own testsprite2 (Debian libsdl2-tests, used here only) at the same count and size in the same
// run. Both draw into memory: ours into the offscreen surface, testsprite2 with the dummy video
// driver, so no present cost hides the drawing. testsprite2 is found through $TESTSPRITE2, else
// through the package's file list; it never exits by itself, so it runs a few seconds, its last
// reported rate is kept, and it is stopped.
//
//   build/bench/bench/bench_drawing   (then the comparison lines at the end)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Smoke.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Process.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kPixelsPerUnit = 32.0f;
std::map<int, double> ourRates;  // frames a second by count, drawing testsprite2's picture
std::string iconFile;            // testsprite2's icon.bmp, when found

// testsprite2's picture in an atlas of two copies: the same pixels blend in both programs, so
// the comparison is of the drawing, not of the pictures' transparency.
Sprite* IconSprite() {
    auto icon = Texture2D::LoadFile(iconFile);
    if (!icon) return nullptr;
    // testsprite2 makes the colour of the top-left pixel transparent.
    const Color32 key = icon->GetPixel(0, icon->height() - 1);
    auto* atlas = new Texture2D(icon->width() * 2, icon->height());
    for (int copy = 0; copy < 2; ++copy)
        for (int y = 0; y < icon->height(); ++y)
            for (int x = 0; x < icon->width(); ++x) {
                Color32 c = icon->GetPixel(x, y);
                if (c.r == key.r && c.g == key.g && c.b == key.b) c = Color32(0, 0, 0, 0);
                atlas->SetPixel(copy * icon->width() + x, y, c);
            }
    atlas->Apply();
    return Sprite::Create(atlas, Rect(0, 0, float(icon->width()), float(icon->height())), {0.5f, 0.5f},
                          kPixelsPerUnit);
}

// range(0): sprites; range(1): 0 testsprite2's picture, 1 a monster of the game's atlas.
void BM_DrawMovingSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool gameArt = state.range(1) == 1;
    auto window = Window::Open({.width = kWidth, .height = kHeight, .headless = true});
    Screen::SetSize(kWidth, kHeight);
    World world;
    Content::Install();
    RenderPipeline pipeline(*window);
    SceneObject* cam = SceneObject::Create("camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = kHeight / 2.0f / kPixelsPerUnit;  // one texture pixel per screen pixel
    Sprite* sprite = gameArt ? Resources::Load<Sprite>("Sprites/Monsters/GiantSlime") : IconSprite();
    if (!sprite) {
        state.SkipWithError(gameArt ? "no sprite atlas: set GRAVIK_CONTENT_DIR to the content folder"
                                    : "testsprite2's icon.bmp not found");
        return;
    }
    // Positions and velocities as testsprite2 draws them: random, bouncing off the edges.
    std::mt19937 rng(7);
    const float halfW = kWidth / 2.0f / kPixelsPerUnit, halfH = kHeight / 2.0f / kPixelsPerUnit;
    std::uniform_real_distribution<float> x(-halfW, halfW), y(-halfH, halfH), v(-0.1f, 0.1f);
    struct Mover {
        Transform* t;
        Vector3 p, v;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = SceneObject::Create("s");
        o->AddComponent<SpriteRenderer>()->sprite = sprite;
        movers.push_back({&o->transform(), {x(rng), y(rng), 0}, {v(rng), v(rng), 0}});
    }
    for (auto _ : state) {
        for (auto& m : movers) {
            m.p += m.v;
            if (m.p.x < -halfW || m.p.x > halfW) m.v.x = -m.v.x;
            if (m.p.y < -halfH || m.p.y > halfH) m.v.y = -m.v.y;
            m.t->SetPosition(m.p);
        }
        world.Step(1.0f / 60.0f);
        pipeline.Render();
        window->Present();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batches"] = pipeline.stats().batches;
    // The picture made here is the benchmark's own; the game's belongs to the resource cache.
    if (!gameArt) {
        Texture2D* atlas = sprite->texture();
        Object::DestroyImmediate(sprite);
        Object::DestroyImmediate(atlas);
    }
}
BENCHMARK(BM_DrawMovingSprites)
    ->ArgsProduct({BenchSmoke() ? std::vector<int64_t>{2000} : std::vector<int64_t>{2000, 5000}, {0, 1}})
    ->ArgNames({"sprites", "game_art"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(BenchSmoke() ? 1e-6 : 3.0);

std::string FindTestsprite2() {
    if (const char* set = std::getenv("TESTSPRITE2"); set && *set) return set;
    const std::string files =
        RunProcess({"dpkg", "-L", "libsdl2-tests"}, {.workingFolder = {}, .timeoutSeconds = 10.0}).output;
    size_t end = files.find("/testsprite2\n");
    if (end == std::string::npos) return {};
    size_t start = files.rfind('\n', end);
    return files.substr(start == std::string::npos ? 0 : start + 1,
                        end + 12 - (start == std::string::npos ? 0 : start + 1));
}

// The last "N frames per second" testsprite2 printed.
double LastRate(const std::string& out) {
    double rate = 0.0;
    for (size_t at = out.find("frames per second"); at != std::string::npos;
         at = out.find("frames per second", at + 1)) {
        size_t start = out.rfind(' ', at - 2);
        start = start == std::string::npos ? 0 : start + 1;
        rate = std::atof(out.c_str() + start);
    }
    return rate;
}

class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            const std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Iteration && r.counters.count("fps") &&
                name.find("game_art:0") != std::string::npos)
                ourRates[std::stoi(name.substr(name.find("sprites:") + 8))] = r.counters.at("fps");
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string tool = FindTestsprite2();
    const std::string folder = tool.substr(0, tool.rfind('/'));  // it reads icon.bmp beside itself
    if (!tool.empty()) iconFile = folder + "/icon.bmp";
    Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (BenchSmoke()) return 0;
    if (tool.empty()) {
        std::printf("testsprite2 not found (install libsdl2-tests or set TESTSPRITE2): no comparison\n");
        return 0;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const auto& [count, ours] : ourRates) {
        const std::string out =
            RunProcess({tool, "--renderer", "software", "--geometry", "1280x720", std::to_string(count)},
                       {.workingFolder = folder, .timeoutSeconds = 8.0})
                .output;
        const double theirs = LastRate(out);
        std::printf(
            "%d sprites: ours %.1f fps (%.0fk sprites/s), testsprite2 %.1f fps (%.0fk sprites/s), ratio "
            "%.2f\n",
            count, ours, ours * count / 1000.0, theirs, theirs * count / 1000.0,
            theirs > 0 ? ours / theirs : 0.0);
    }
    return 0;
}
