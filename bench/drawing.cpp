// Drawing many moving sprites from one atlas with the software renderer at 1280x720, beside SDL's
// own testsprite2 (Debian libsdl2-tests, used here only) at the same count and size in the same
// run. Both draw into memory: ours into the offscreen surface, testsprite2 with the dummy video
// driver, so no present cost hides the drawing. testsprite2 is found through $TESTSPRITE2, else
// through the package's file list; it never exits by itself, so it runs a few seconds, its last
// reported rate is kept, and it is stopped.
//
//   build/bench/bench/bench_drawing   (then the comparison lines at the end)
//
// A level frame (BM_DrawLevelFrame) is set beside testsprite2 at the count of quads the frame would
// draw one by one, at the same size and on the same software renderer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Smoke.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Process.h"
#include "engine/io/PersistentData.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kPixelsPerUnit = 32.0f;
std::map<int, double> ourRates;  // frames a second by count, drawing testsprite2's picture
struct LevelFigure {
    double cpuMs = 0, realMs = 0;
    int quads = 0;
};
std::map<std::string, LevelFigure> levelFigures;  // by benchmark name, the median where repeated
std::string iconFile;                             // testsprite2's icon.bmp, when found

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

// One frame of a level as the game draws it at 1280x720: the frame's drawing only (the world steps
// between frames outside the timing, so trees sway and tiles animate as in play).
// range(0): 0 Level1.1Scene, 1 Level1.2Scene; range(1): 1 the view stands still (tile chunks are
// copied from their pictures, the light map is kept), 0 the view moves a little every frame
// (cells drawn one by one, the light map made again), as a camera following the hero will.
// "quads" counts what the frame shows one by one when the view moves: cells and sprites (the
// light map and the texts come on top); testsprite2 is run at that count.
void BM_DrawLevelFrame(benchmark::State& state) {
    static const char* const kLevels[] = {"Level1.1Scene", "Level1.2Scene"};
    const char* level = kLevels[state.range(0)];
    const bool still = state.range(1) == 1;
    state.SetLabel(level);
    if (const char* dir = std::getenv("GRAVIK_CONTENT_DIR")) Content::SetRoot(dir);
    const auto data = std::filesystem::temp_directory_path() / "gravik-bench-drawing";
    std::filesystem::create_directories(data);
    PersistentData::SetFolder(data);
    auto window = Window::Open({.width = kWidth, .height = kHeight, .headless = true});
    Screen::SetSize(kWidth, kHeight);
    {
        World world;
        RenderPipeline pipeline(*window);
        Content::Install();
        if (!SceneManager::LoadScene(level)) {
            state.SkipWithError(
                "the level did not load: run from the repository root or set GRAVIK_CONTENT_DIR");
            return;
        }
        for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
        Transform& view = Camera::main()->transform();
        const Vector3 home = view.position();
        // Quads: two frames that move the view draw every cell one by one.
        int quads = 0;
        for (float dx : {0.01f, 0.0f}) {
            view.SetPosition(home + Vector3(dx, 0, 0));
            pipeline.Render();
        }
        for (Renderer* r : Renderer::All())
            if (auto* tiles = dynamic_cast<TilemapRenderer*>(r); tiles && r->isVisible())
                quads += tiles->lastDraw().cells - 1;  // the map itself is one of the renderers drawn
        quads += pipeline.stats().drawn;
        int frame = 0;
        for (auto _ : state) {
            state.PauseTiming();
            world.Step(1.0f / 60.0f);
            if (!still) view.SetPosition(home + Vector3(++frame % 2 ? 0.01f : 0.0f, 0, 0));
            state.ResumeTiming();
            pipeline.Render();
        }
        state.counters["quads"] = quads;
        int copied = 0;
        for (Renderer* r : Renderer::All())
            if (auto* tiles = dynamic_cast<TilemapRenderer*>(r)) copied += tiles->lastDraw().copied;
        state.counters["chunks_copied"] = copied;
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_DrawLevelFrame)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"level", "still"})
    ->Unit(benchmark::kMillisecond);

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
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.counters.count("quads") && (median || r.run_type == Run::RT_Iteration)) {
                const std::string run = r.run_name.str();
                if (median || !levelFigures.count(run) || r.repetitions <= 1)
                    levelFigures[run] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime(),
                                         static_cast<int>(r.counters.at("quads"))};
            }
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
    auto testsprite2 = [&](int count) {
        return LastRate(
            RunProcess({tool, "--renderer", "software", "--geometry", "1280x720", std::to_string(count)},
                       {.workingFolder = folder, .timeoutSeconds = 8.0})
                .output);
    };
    for (const auto& [count, ours] : ourRates) {
        const double theirs = testsprite2(count);
        std::printf(
            "%d sprites: ours %.1f fps (%.0fk sprites/s), testsprite2 %.1f fps (%.0fk sprites/s), ratio "
            "%.2f\n",
            count, ours, ours * count / 1000.0, theirs, theirs * count / 1000.0,
            theirs > 0 ? ours / theirs : 0.0);
    }
    // A level frame against testsprite2 drawing as many sprites one by one: what the frame would
    // blit if it drew every cell and sprite on its own.
    std::map<int, double> rates;
    for (const auto& [name, figure] : levelFigures) {
        if (!rates.count(figure.quads)) rates[figure.quads] = testsprite2(figure.quads);
        const double theirs = rates[figure.quads];
        std::printf(
            "%s: %d quads, ours %.2f ms CPU (%.2f ms) a frame, testsprite2 at %d sprites %.2f ms a frame "
            "(%.1f fps)\n",
            name.c_str(), figure.quads, figure.cpuMs, figure.realMs, figure.quads,
            theirs > 0 ? 1000.0 / theirs : 0.0, theirs);
    }
    return 0;
}
