#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

World* current = nullptr;

// The step each list of enabled behaviours serves; list 0 holds them all, for the application
// callbacks.
constexpr std::array<uint8_t, 4> kListStep{0, Behaviour::kFixedUpdateStep, Behaviour::kUpdateStep,
                                           Behaviour::kLateUpdateStep};
size_t ListOf(uint8_t step) {
    return static_cast<size_t>(std::find(kListStep.begin(), kListStep.end(), step) - kListStep.begin());
}

// More fixed steps than this in one frame would only dig the game deeper into a stall; the rest
// of the accumulated time is dropped.
constexpr int kMaxFixedStepsPerFrame = 100;
// Time sums of float deltas land a hair short of the exact value; a wait this close is due.
constexpr double kTimeEpsilon = 1e-5;

template <typename F>
void Guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(Format("{0}: {1}", what, e.what()));
    }
}

}  // namespace

World::World() : routines_(std::make_unique<RoutineScheduler>()) {
    // A second world works on its own but never becomes the current one.
    if (GRAVIK_ASSERT(!current, "SCENE: only one World may exist at a time")) current = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent);
    templates_ = std::make_unique<Scene>("Templates", Scene::Kind::Templates);
    templates_->loaded_ = false;
    active_ = &AddScene("Untitled");
}

World::~World() {
    tearingDown_ = true;
    // Everything goes with its callbacks; OnDestroy may create new objects, so go round a few
    // times before the scenes free what is left without callbacks.
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        for (Scene* scene : SearchOrder()) {
            any = any || scene->rootCount() > 0;
            DestroyAllRoots(*scene);
        }
        for (auto& scene : unloading_) DestroyAllRoots(*scene);
        FlushDestroyed();
        if (!any) break;
    }
    // The scheduler goes last: what is left is freed without callbacks, but a destructor may
    // still stop its routines.
    scenes_.clear();
    unloading_.clear();
    persistent_.reset();
    templates_.reset();
    // Module state outlives the objects, whose destructors may still unregister from it.
    services_.clear();
    routines_.reset();
    if (current == this) current = nullptr;
}

World* World::Current() {
    return current;
}

World* World::Require(std::string_view message, const char* file, int line) {
    if (!current) detail::AssertFailed("World::Current()", message, file, line);
    return current;
}

std::vector<Scene*> World::SearchOrder() const {
    std::vector<Scene*> out;
    out.reserve(scenes_.size() + 1);
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

void World::Step(float realDeltaSeconds) {
    if (!(realDeltaSeconds >= 0.0f) || std::isinf(realDeltaSeconds)) {
        Log::Warning(Format("World::Step: ignoring a frame delta of {0}", realDeltaSeconds));
        realDeltaSeconds = 0.0f;
    }
    WorldClock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = realDeltaSeconds;
    c.unscaledTime += realDeltaSeconds;
    c.realtimeSinceStartup += realDeltaSeconds;
    c.deltaTime = std::min(realDeltaSeconds, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;

    RunPendingSceneOperations();
    EndPhase();
    RunDueDestroys();
    RunHooks(FramePhase::Input);
    EndPhase();

    c.accumulator += c.deltaTime;
    int steps = 0;
    while (c.accumulator + kTimeEpsilon >= c.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        c.accumulator = std::max(0.0, c.accumulator - c.fixedDeltaTime);
        c.fixedTime += c.fixedDeltaTime;
        ++steps;
        c.inFixedStep = true;
        WalkEnabled([](Behaviour& b) { b.FixedUpdate(); }, Behaviour::kFixedUpdateStep);
        EndPhase();
        RunHooks(FramePhase::Physics);
        EndPhase();
        routines_->Run(RoutineScheduler::Phase::FixedStep);
        EndPhase();
        c.inFixedStep = false;
    }
    if (steps == kMaxFixedStepsPerFrame) c.accumulator = std::min<double>(c.accumulator, c.fixedDeltaTime);

    RunStarts();
    EndPhase();
    WalkEnabled([](Behaviour& b) { b.Update(); }, Behaviour::kUpdateStep);
    EndPhase();
    RunHooks(FramePhase::Simulation);
    EndPhase();
    routines_->Run(RoutineScheduler::Phase::Frame);
    EndPhase();
    RunHooks(FramePhase::Tweens);
    EndPhase();
    RunHooks(FramePhase::Animators);
    EndPhase();
    WalkEnabled([](Behaviour& b) { b.LateUpdate(); }, Behaviour::kLateUpdateStep);
    EndPhase();
    RunHooks(FramePhase::Audio);
    EndPhase();
    RunHooks(FramePhase::Render);
    EndPhase();
    RunHooks(FramePhase::EndOfFrame);
    EndPhase();
    routines_->Run(RoutineScheduler::Phase::EndOfFrame);
    EndPhase();
}

void World::AddHook(FramePhase phase, std::string name, std::function<void()> hook) {
    auto& list = hooks_[static_cast<size_t>(phase)];
    for (auto& h : list) {
        if (h.name == name) {
            h.run = std::move(hook);
            return;
        }
    }
    list.push_back({std::move(name), std::move(hook)});
}

void World::RemoveHook(FramePhase phase, std::string_view name) {
    auto& list = hooks_[static_cast<size_t>(phase)];
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Hook& h) { return h.name == name; }),
               list.end());
}

bool World::HasHook(FramePhase phase, std::string_view name) const {
    const auto& list = hooks_[static_cast<size_t>(phase)];
    return std::any_of(list.begin(), list.end(), [&](const Hook& h) { return h.name == name; });
}

void World::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<size_t>(phase)];
    if (list.empty()) return;
    auto& snapshot = runningHooks_[static_cast<size_t>(phase)];
    snapshot = list;  // reuses the copy's storage; hooks added or removed meanwhile wait
    for (const auto& hook : snapshot)
        if (hook.run) Guarded(hook.name.c_str(), hook.run);
}

template <typename F>
void World::WalkEnabled(F&& call, uint8_t step) {
    const size_t list = ListOf(step);
    Compact(list);
    ++walking_;
    auto& items = enabled_[list].items;
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = items[i];
        if (!b) continue;
        if (step != 0) {
            // Its default ran in an earlier walk: it never takes this step.
            if (!b->TakesStep(step)) {
                Leave(list, i);
                continue;
            }
            if (!b->started_) continue;
        }
        if (b->IsDestroyed()) continue;
        try {
            call(*b);
        } catch (const std::exception& e) {
            Log::Exception(e, b);
        }
    }
    --walking_;
}

void World::Compact(size_t list) {
    // Walks pass holes by, so a list is closed up only once they are a good share of it: a
    // behaviour switched off and on every frame would otherwise cost a pass over all of them.
    auto& [items, holes] = enabled_[list];
    if (walking_ > 0 || holes == 0 || holes * 4 < items.size()) return;
    size_t out = 0;
    for (Behaviour* b : items) {
        if (!b) continue;
        b->activeIndex_[list] = static_cast<int>(out);
        items[out++] = b;
    }
    items.resize(out);
    holes = 0;
}

void World::Leave(size_t list, size_t slot) {
    Behaviour*& b = enabled_[list].items[slot];
    b->activeIndex_[list] = -1;
    b = nullptr;
    ++enabled_[list].holes;
}

void World::AddEnabled(Behaviour& b) {
    static_assert(std::tuple_size_v<decltype(enabled_)> == kListStep.size());
    if (b.activeIndex_[0] >= 0) return;
    for (size_t list = 0; list < enabled_.size(); ++list) {
        if (kListStep[list] != 0 && !b.TakesStep(kListStep[list])) continue;
        b.activeIndex_[list] = static_cast<int>(enabled_[list].items.size());
        enabled_[list].items.push_back(&b);
    }
}

void World::RemoveEnabled(Behaviour& b) {
    for (size_t list = 0; list < enabled_.size(); ++list)
        if (b.activeIndex_[list] >= 0) Leave(list, static_cast<size_t>(b.activeIndex_[list]));
}

void World::QueueStart(Behaviour& b) {
    pendingStart_.emplace_back(&b);
}

void World::RunStarts() {
    // Behaviours created by a Start also start in this phase; a bounded number of rounds keeps a
    // Start that always creates another from stalling the frame.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (const auto& handle : batch)
            if (Behaviour* b = handle.get()) b->RunStart();
    }
}

void World::BroadcastApplicationPause(bool paused) {
    WalkEnabled([paused](Behaviour& b) { b.OnApplicationPause(paused); });
    EndPhase();
}

void World::Quit() {
    WalkEnabled([](Behaviour& b) { b.OnApplicationQuit(); }, false);
    quitRequested_ = true;
}

void World::QueueDestroy(Object* object) {
    pendingDestroy_.emplace_back(object);
}

void World::ReleaseHeld() {
    // Inside a flush the flush frees them; otherwise as DestroyImmediate would have.
    if (freeing_ > 0) {
        pendingDestroy_.insert(pendingDestroy_.end(), held_.begin(), held_.end());
        held_.clear();
        return;
    }
    while (!held_.empty()) {
        auto batch = std::move(held_);
        held_.clear();
        for (const auto& h : batch)
            if (Object* o = h.get()) Object::FreeObject(o);
    }
}

FreeHold::FreeHold() : world_(World::Current()) {
    if (world_) ++world_->holds_;
}

FreeHold::~FreeHold() {
    if (!world_ || World::Current() != world_) return;
    if (--world_->holds_ == 0) world_->ReleaseHeld();
}

void World::DestroyLater(Object* object, float delay) {
    delayedDestroy_.push_back({Handle<Object>(object), clock_.time + delay});
}

void World::RunDueDestroys() {
    if (delayedDestroy_.empty()) return;
    std::vector<Handle<Object>> due;
    auto it =
        std::stable_partition(delayedDestroy_.begin(), delayedDestroy_.end(),
                              [&](const DelayedDestroy& d) { return d.due > clock_.time + kTimeEpsilon; });
    for (auto d = it; d != delayedDestroy_.end(); ++d) due.push_back(d->object);
    delayedDestroy_.erase(it, delayedDestroy_.end());
    for (const auto& h : due) Object::Destroy(h.get());
}

void World::FlushDestroyed() {
    if (freeing_ > 0) return;
    ++freeing_;
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const auto& h : batch)
            if (Object* o = h.get()) Object::FreeObject(o);
    }
    --freeing_;
    // Scenes unloaded during the phase go once their objects have.
    unloading_.erase(std::remove_if(unloading_.begin(), unloading_.end(),
                                    [](const auto& s) { return s->rootCount() == 0; }),
                     unloading_.end());
}

void World::DestroyAllRoots(Scene& scene) {
    for (SceneObject* root : scene.GetRootObjects()) Object::Destroy(root);
}

}  // namespace engine
