#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/scene/Handle.h"

namespace engine {

class Behaviour;
struct RoutineTask;

// The return type of a timed routine: a coroutine that the frame loop resumes after each wait.
//
//   Routine Blink(int times) {
//       for (int i = 0; i < times; ++i) { Toggle(); co_await Seconds{0.5f}; }
//   }
//   host.StartRoutine(Blink(3));
//
// A Routine does nothing until started on a host (or awaited by a running routine, which then
// runs it as a child and resumes when it finishes). Write bodies as member functions or free
// functions taking their arguments by value.
class Routine {
public:
    struct promise_type;
    using Coroutine = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Coroutine self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        Coroutine parent;

        Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        // Frames come from free lists by size, so that a routine started every frame (a delayed
        // call) costs no heap allocation once its size has been seen.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(coroutine_); }

    struct ChildAwaiter;
    // Awaiting a routine runs it as a child of the awaiting one.
    ChildAwaiter operator co_await() &&;

private:
    friend class RoutineScheduler;
    explicit Routine(Coroutine coroutine) : coroutine_(coroutine) {}
    Coroutine Release() { return std::exchange(coroutine_, {}); }

    Coroutine coroutine_;
};

struct Routine::ChildAwaiter {
    Routine child;
    RoutineTask* task = nullptr;
    Coroutine running;
    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(Coroutine parent);
    void await_resume();
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this), nullptr, {}};
}

// Names a started routine so it can be stopped. Empty when the routine finished inside the start
// call or could not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit operator bool() const { return id_ != 0; }
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

namespace detail {
GRAVIK_ENUM(WaitKind, int, (None, 0), (NextFrame, 1), (EndOfFrame, 2), (FixedStep, 3), (Seconds, 4),
            (RealSeconds, 5), (Until, 6));
void Suspend(Routine::Coroutine routine, WaitKind kind, double seconds = 0.0,
             std::function<bool()> until = {});

template <WaitKind Kind>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coroutine routine) const { Suspend(routine, Kind); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame's routine phase (after Update).
struct NextFrame : detail::SimpleWait<detail::WaitKind::NextFrame> {};
// Resumes at the end of the current frame, after rendering.
struct EndOfFrame : detail::SimpleWait<detail::WaitKind::EndOfFrame> {};
// Resumes after the next fixed step.
struct FixedStep : detail::SimpleWait<detail::WaitKind::FixedStep> {};

// Resumes once this much scaled game time has passed (stands still at time scale 0); zero or
// less resumes in the next frame.
struct Seconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coroutine routine) const {
        detail::Suspend(routine, detail::WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// As Seconds, in unscaled time.
struct RealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coroutine routine) const {
        detail::Suspend(routine, detail::WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Polls the condition once per frame in the routine phase, from the next frame on, and resumes
// when it holds.
struct Until {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coroutine routine) const {
        detail::Suspend(routine, detail::WaitKind::Until, 0.0, condition);
    }
    void await_resume() const noexcept {}
};

// One started routine: the chain of coroutine frames from the started one down to the child
// currently waiting, which the task owns.
struct RoutineTask {
    uint64_t id = 0;
    size_t index = 0;  // its place in the scheduler's list, so finishing it is one step
    Handle<Behaviour> host;
    std::vector<Routine::Coroutine> stack;
    detail::WaitKind wait = detail::WaitKind::None;
    double due = 0.0;
    std::function<bool()> until;
    int64_t waitFrame = 0;
    uint64_t waitSerial = 0;
    bool running = false;
    bool stopRequested = false;
    bool failed = false;
};

// Runs the routines of one World (engine use; game code goes through Behaviour).
class RoutineScheduler {
public:
    GRAVIK_NESTED_ENUM(Phase, int, (FixedStep, 0), (Frame, 1), (EndOfFrame, 2));

    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour& host);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait ends in this phase, in the order they were started.
    void Run(Phase phase);
    size_t Count() const { return byId_.size(); }

private:
    friend void detail::Suspend(Routine::Coroutine, detail::WaitKind, double, std::function<bool()>);

    void Resume(RoutineTask& task);
    bool Ready(const RoutineTask& task, Phase phase, uint64_t run) const;
    void Finish(RoutineTask& task);
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::unordered_map<uint64_t, RoutineTask*> byId_;
    // Finished tasks and their map nodes, kept for the next starts (none in a sanitizer build,
    // which should see a finished task's use as the fault it is).
    std::vector<std::unique_ptr<RoutineTask>> spareTasks_;
    std::vector<std::unordered_map<uint64_t, RoutineTask*>::node_type> spareIds_;
    uint64_t nextId_ = 1;
    uint64_t serial_ = 0;
    int walking_ = 0;
    size_t holes_ = 0;
};

}  // namespace engine
