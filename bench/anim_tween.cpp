// One frame of the Tweens and Animators phases at the sizes the game reaches: 2,000 animators
// showing sprite frames and a transform curve, and 5,000 running tweens. Each figure is a whole
// World::Step; "allocs/frame" counts the heap allocations of the timed frames (aim: none).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "CountAllocations.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Four sprites of an in-memory texture, owned for the length of a run.
struct Frames {
    // Cuts the 4 x 1 texture into four sprites of one pixel each, at x = 0, 1, 2 and 3, so no
    // image file is needed.
    Frames() : texture(new Texture2D(4, 1)) {
        for (int i = 0; i < 4; ++i) sprites.push_back(Sprite::Create(texture, Rect(float(i), 0, 1, 1)));
    }
    // Sprites go before the texture they were cut from.
    ~Frames() {
        for (Sprite* s : sprites) Object::Destroy(s);
        Object::Destroy(texture);
    }
    Texture2D* texture;
    std::vector<Sprite*> sprites;
};

// Walk is the default state and its only way out is the transition taken when Moving is false, so
// an animator whose Moving stays true plays Walk for the whole run.
AnimController* WalkController(const Frames& frames) {
    auto* c = AnimController::Create(nlohmann::json::parse(R"({
        "parameters": [{"name": "Moving", "type": "bool"}],
        "clips": {"Walk": {"frameRate": 8, "length": 0.5,
                           "curves": [{"component": "Transform", "member": "localPosition.y",
                                       "keys": [[0, 0], [0.25, 0.1], [0.5, 0]]}]},
                  "Idle": {"length": 1}},
        "layers": [{"defaultState": "Walk",
                    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}],
                    "transitions": [{"from": "Walk", "to": "Idle",
                                     "conditions": [{"parameter": "Moving", "mode": "ifNot"}]}]}]})"),
                                     "bench");
    // The clip's sprite frames are in-memory sprites here rather than content paths.
    auto* walk = const_cast<AnimClip*>(c->ClipAt(1));
    // Index 1 relies on nlohmann::json keeping object keys sorted, which puts Idle before Walk
    // although the text lists Walk first. Four frames at 8 a second fill the clip's 0.5 s exactly.
    for (Sprite* s : frames.sprites) walk->frames.emplace_back(s);
    return c;
}

void AddAnimators(int n, AnimController* controller) {
    for (int i = 0; i < n; ++i) {
        SceneObject* o = SceneObject::Create("Walker");
        o->AddComponent<SpriteRenderer>();
        auto* a = o->AddComponent<Animator>();
        a->SetController(controller);
        // Holds the animator in Walk. With Moving false it would leave for Idle, which has neither
        // curves nor frames, and the benchmark would time almost nothing.
        a->SetBool("Moving", true);
    }
}

// Targets of the plain float tweens, which keep raw pointers into it: it must not be resized while
// they run.
std::vector<float> values;

void AddTweens(int n) {
    // Sized before the first pointer is taken.
    values.assign(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        // Splits the tweens evenly over three kinds: 5,000 gives 1,667 local moves, 1,667 scales
        // and 1,666 plain floats. Each loops endlessly, so the load stays the same however many
        // frames are timed.
        switch (i % 3) {
            case 0: {
                Transform& t = SceneObject::Create("Stone")->transform();
                Tweens::MoveLocalY(t, 0.3f, 1.0f)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetId(i);
                break;
            }
            case 1: {
                Transform& t = SceneObject::Create("Pulse")->transform();
                Tweens::Scale(t, 1.2f, 0.5f).SetEase(Ease::OutElastic).SetLoops(-1, LoopType::Restart);
                break;
            }
            default: {
                float* v = &values[static_cast<size_t>(i)];
                Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            }
        }
    }
}

// The first steps run before the allocation count is read, so start-up allocations stay out of the
// figure.
void Run(benchmark::State& state, World& world) {
    for (int i = 0; i < 3; ++i) world.Step(kFrame);  // every tween started, every state entered
    const int64_t before = bench::Allocations();
    for (auto _ : state) world.Step(kFrame);
    // Averaged over the timed frames: 600 allocations in 300 frames would report 2.
    state.counters["allocs/frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_Animators(benchmark::State& state) {
    // Declared before the world so that it is destroyed after it: the renderers are gone before
    // their sprites.
    Frames frames;
    World world;
    AnimController* c = WalkController(frames);
    AddAnimators(static_cast<int>(state.range(0)), c);
    Run(state, world);
    // One animator stands for all, since they are set up alike. Its time must have moved on and it
    // must still be in Walk, or the figure is reported as an error.
    const Animator* first = SceneObject::Find("Walker")->GetComponent<Animator>();
    if (!(first->GetCurrentStateInfo(0).normalizedTime > 0.0f) ||
        !first->GetCurrentStateInfo(0).IsName("Walk"))
        state.SkipWithError("the animators did not run");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Object::Destroy(c);
}
BENCHMARK(BM_Animators)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Tweens(benchmark::State& state) {
    World world;
    AddTweens(static_cast<int>(state.range(0)));
    Run(state, world);
    // A tween that ended would make later frames cheaper, so the count must still equal the number
    // started.
    if (Tweens::ActiveCount() != state.range(0)) state.SkipWithError("tweens ended");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Tweens)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Both at once: the frame the issue asks about.
void BM_AnimatorsAndTweens(benchmark::State& state) {
    Frames frames;
    World world;
    AnimController* c = WalkController(frames);
    // The same sizes as the two benchmarks above, so this figure can be set against their sum.
    AddAnimators(2000, c);
    AddTweens(5000);
    Run(state, world);
    Object::Destroy(c);
}
BENCHMARK(BM_AnimatorsAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
