#include "engine/scene/Routine.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Float deltas sum to a hair under the exact time; a wait this close is due.
constexpr double kTimeEpsilon = 1e-5;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

// Free coroutine frames in buckets of 64 bytes up to 2 KiB, each an intrusive list, one set per
// thread; larger frames go to the heap each time.
struct FrameLists {
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kBuckets = 32;
    struct Free {
        Free* next;
    };
    Free* heads[kBuckets] = {};
    ~FrameLists() {
        for (Free*& head : heads)
            while (Free* f = head) {
                head = f->next;
                ::operator delete(f);
            }
    }
    static std::size_t Bucket(std::size_t size) { return (size + kStep - 1) / kStep; }
};
thread_local FrameLists frameLists;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t bucket = FrameLists::Bucket(size);
    if (!kRecycle || bucket >= FrameLists::kBuckets) return ::operator new(size);
    if (FrameLists::Free* f = frameLists.heads[bucket]) {
        frameLists.heads[bucket] = f->next;
        return f;
    }
    return ::operator new(bucket* FrameLists::kStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t bucket = FrameLists::Bucket(size);
    if (!kRecycle || bucket >= FrameLists::kBuckets) return ::operator delete(frame);
    auto* f = static_cast<FrameLists::Free*>(frame);
    f->next = frameLists.heads[bucket];
    frameLists.heads[bucket] = f;
}

// ---- Routine ----

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (coroutine_) coroutine_.destroy();
        coroutine_ = std::exchange(other.coroutine_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (coroutine_) coroutine_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    if (task) task->failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        const Behaviour* host = task ? task->host.get() : nullptr;
        Log::Exception(e, host);
    } catch (...) {
        Log::Error("A routine threw something that is not an exception");
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Coroutine self) noexcept {
    // A finished child hands control back to the routine that awaited it, which frees it; a
    // finished outermost routine (or a failed one) returns to the scheduler.
    promise_type& p = self.promise();
    if (p.parent && !(p.task && p.task->failed)) return p.parent;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Coroutine parent) {
    task = parent.promise().task;
    Coroutine coroutine = child.Release();
    running = coroutine;
    coroutine.promise().task = task;
    coroutine.promise().parent = parent;
    task->stack.push_back(coroutine);
    task->wait = detail::WaitKind::None;
    return coroutine;
}

void Routine::ChildAwaiter::await_resume() {
    // Resumed by the finished child's final step: it is on top of the stack, done, and goes now
    // so that the next wait or child lands on this routine's own level.
    if (task && !task->stack.empty() && task->stack.back() == running) {
        running.destroy();
        task->stack.pop_back();
    }
}

// ---- waits ----

namespace detail {

void Suspend(Routine::Coroutine routine, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineTask* task = routine.promise().task;
    World* world = World::Current();
    const WorldClock& clock = world->clock();
    task->wait = kind;
    task->waitFrame = clock.frameCount;
    task->waitSerial = world->routines().serial_;
    task->until = std::move(until);
    if (kind == WaitKind::Seconds)
        task->due = clock.time + seconds;
    else if (kind == WaitKind::RealSeconds)
        task->due = clock.unscaledTime + seconds;
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    World* world = World::Current();
    return world && world->routines().IsRunning(*this);
}

// ---- RoutineScheduler ----

RoutineScheduler::~RoutineScheduler() {
    ++walking_;  // keeps Finish from compacting the list under this loop
    for (auto& task : tasks_)
        if (task) Finish(*task);
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    std::unique_ptr<RoutineTask> task;
    if (!spareTasks_.empty()) {
        task = std::move(spareTasks_.back());
        spareTasks_.pop_back();
    } else {
        task = std::make_unique<RoutineTask>();
    }
    task->id = nextId_++;
    task->host = &host;
    Routine::Coroutine root = routine.Release();
    root.promise().task = task.get();
    task->stack.push_back(root);
    RoutineTask* raw = task.get();
    raw->index = tasks_.size();
    tasks_.push_back(std::move(task));
    if (!spareIds_.empty()) {
        auto node = std::move(spareIds_.back());
        spareIds_.pop_back();
        node.key() = raw->id;
        node.mapped() = raw;
        byId_.insert(std::move(node));
    } else {
        byId_.emplace(raw->id, raw);
    }
    ++host.routineCount_;
    const uint64_t id = raw->id;
    Resume(*raw);
    // Resume may have finished it: then the handle is empty.
    return byId_.count(id) ? RoutineHandle(id) : RoutineHandle();
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.running = true;
    task.wait = detail::WaitKind::None;
    task.until = nullptr;
    task.stack.back().resume();
    // Children that finished were freed by their parents as those went on; what is left on top
    // is either waiting or done (finished, or failed with an exception).
    task.running = false;
    if (task.failed || task.stopRequested || task.stack.back().done()) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // Innermost first: an outer frame's locals may refer to what an inner one holds.
    while (!task.stack.empty()) {
        task.stack.back().destroy();
        task.stack.pop_back();
    }
    if (Behaviour* host = task.host.get()) --host->routineCount_;
    std::unique_ptr<RoutineTask> finished = std::move(tasks_[task.index]);  // task is gone from here on
    if (kRecycle) {
        if (auto node = byId_.extract(finished->id)) spareIds_.push_back(std::move(node));
        std::vector<Routine::Coroutine> stack = std::move(finished->stack);
        *finished = RoutineTask{};
        finished->stack = std::move(stack);  // empty, its room kept
        spareTasks_.push_back(std::move(finished));
    } else {
        byId_.erase(finished->id);
    }
    // Holes close at the end of each Run, or here once they are half the list (amortised O(1)).
    if (++holes_ > tasks_.size() / 2) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = byId_.find(handle.id_);
    if (it == byId_.end()) return;
    RoutineTask& task = *it->second;
    // A routine on the call stack is stopped as soon as it next waits.
    if (task.running)
        task.stopRequested = true;
    else
        Finish(task);
}

void RoutineScheduler::StopAll(const Behaviour& host) {
    if (host.routineCount_ == 0) return;
    std::vector<RoutineHandle> mine;
    for (const auto& t : tasks_)
        if (t && t->host.get() == &host) mine.push_back(RoutineHandle(t->id));
    for (RoutineHandle h : mine) Stop(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = byId_.find(handle.id_);
    return it != byId_.end() && !it->second->stopRequested;
}

bool RoutineScheduler::Ready(const RoutineTask& task, Phase phase, uint64_t run) const {
    using detail::WaitKind;
    if (task.running || task.stopRequested || task.waitSerial >= run) return false;
    switch (phase) {
        case Phase::FixedStep:
            return task.wait == WaitKind::FixedStep;
        case Phase::EndOfFrame:
            return task.wait == WaitKind::EndOfFrame;
        case Phase::Frame:
            break;
    }
    const WorldClock& clock = World::Current()->clock();
    if (clock.frameCount <= task.waitFrame) return false;
    switch (task.wait) {
        case WaitKind::NextFrame:
        case WaitKind::Until:
            return true;
        case WaitKind::Seconds:
            return clock.time + kTimeEpsilon >= task.due;
        case WaitKind::RealSeconds:
            return clock.unscaledTime + kTimeEpsilon >= task.due;
        default:
            return false;
    }
}

void RoutineScheduler::Run(Phase phase) {
    const uint64_t run = ++serial_;
    ++walking_;
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* task = tasks_[i].get();
        if (!task || !Ready(*task, phase, run)) continue;
        Behaviour* host = task->host.get();
        if (!host || host->IsDestroyed() || !host->sceneObject().activeInHierarchy()) {
            Finish(*task);
            continue;
        }
        if (task->wait == detail::WaitKind::Until) {
            bool holds = false;
            try {
                holds = task->until();
            } catch (const std::exception& e) {
                Log::Exception(e, host);
                Finish(*task);
                continue;
            }
            if (!holds) continue;
        }
        Resume(*task);
    }
    --walking_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (walking_ > 0) return;
    std::erase_if(tasks_, [](const auto& t) { return !t; });
    for (size_t i = 0; i < tasks_.size(); ++i) tasks_[i]->index = i;
    holes_ = 0;
}

}  // namespace engine
