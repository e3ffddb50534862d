/*
 * Control flow for the tree's composite and decorator tasks, plus one timed action. Each Execute
 * is one tick: it runs children through RunChild and turns their statuses into its own, while
 * members such as current_, done_ and runs_ carry progress between ticks. Begin resets that
 * progress, so it has to come before the first Execute of a run.
 */
#include "engine/bt/Composites.h"

#include <algorithm>
#include <numeric>

#include "engine/base/Random.h"
#include "engine/bt/SharedVariableCodec.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

// Fills order with 0 to n-1 and then only swaps entries, from the last slot down, so each child
// index still occurs exactly once.
void Shuffle(std::vector<size_t>& order, size_t n) {
    order.resize(n);
    std::iota(order.begin(), order.end(), size_t{0});
    for (size_t i = n; i > 1; --i)
        std::swap(order[i - 1], order[static_cast<size_t>(Random::Range(0, static_cast<int>(i)))]);
}

}  // namespace

TaskStatus Sequence::Execute() {
    // The result replaces current_, so the loop may go on from another step. Random orders skip
    // this, since current_ is then a position in order_ and not a child index.
    if (InOrder()) current_ = CheckAborts(current_);
    while (current_ < children.size()) {
        const TaskStatus s = RunChild(ChildAt(current_));
        // current_ stays put on Running: if child 0 succeeds and child 1 is Running, the next tick
        // resumes at 1 unless CheckAborts moves it.
        if (s == TaskStatus::Running) return s;
        if (s == TaskStatus::Failure) return s;
        ++current_;
    }
    return TaskStatus::Success;
}

TaskStatus Selector::Execute() {
    if (InOrder()) current_ = CheckAborts(current_);
    while (current_ < children.size()) {
        const TaskStatus s = RunChild(ChildAt(current_));
        if (s == TaskStatus::Running) return s;
        if (s == TaskStatus::Success) return s;
        ++current_;
    }
    return TaskStatus::Failure;
}

void Parallel::Begin() {
    done_.assign(children.size(), TaskStatus::Inactive);
}

TaskStatus Parallel::Execute() {
    bool running = false;
    for (size_t i = 0; i < children.size(); ++i) {
        // Only a success is remembered: after Success, Running, Success the next tick runs child 1
        // alone.
        if (done_[i] == TaskStatus::Success) continue;
        const TaskStatus s = RunChild(i);
        if (s == TaskStatus::Failure) {
            AbortChildren();
            return s;
        }
        done_[i] = s;
        running = running || s == TaskStatus::Running;
    }
    return running ? TaskStatus::Running : TaskStatus::Success;
}

void RandomSequence::Begin() {
    Sequence::Begin();
    // Needed before ChildAt indexes order_. The order then holds for the whole run, so a Running
    // child is found again at the same step.
    Shuffle(order_, children.size());
}

void RandomSelector::Begin() {
    Selector::Begin();
    Shuffle(order_, children.size());
}

TaskStatus Inverter::Execute() {
    const TaskStatus s = RunChild(0);
    if (s == TaskStatus::Success) return TaskStatus::Failure;
    if (s == TaskStatus::Failure) return TaskStatus::Success;
    return s;
}

TaskStatus Repeater::Execute() {
    const TaskStatus s = RunChild(0);
    if (s == TaskStatus::Running) return s;
    ++runs_;
    if (s == TaskStatus::Failure && endOnFailure.Get()) return TaskStatus::Failure;
    // Tested after the run, so a count of 3 gives Running, Running, Success, and a count of 0
    // still runs the child once.
    if (!repeatForever.Get() && runs_ >= count.Get()) return TaskStatus::Success;
    return TaskStatus::Running;
}

TaskStatus UntilSuccess::Execute() {
    const TaskStatus s = RunChild(0);
    return s == TaskStatus::Success ? s : TaskStatus::Running;
}

TaskStatus UntilFailure::Execute() {
    const TaskStatus s = RunChild(0);
    return s == TaskStatus::Failure ? s : TaskStatus::Running;
}

TaskStatus ReturnSuccess::Execute() {
    const TaskStatus s = RunChild(0);
    return s == TaskStatus::Running ? s : TaskStatus::Success;
}

void Wait::OnStart() {
    // The end is fixed here: started at 10 with duration 1 it is 11, and a later change to a bound
    // variable does not move it.
    endsAt_ = static_cast<double>(Time::time()) + duration.Get();
}

TaskStatus Wait::OnUpdate() {
    return static_cast<double>(Time::time()) >= endsAt_ ? TaskStatus::Success : TaskStatus::Running;
}

}  // namespace engine

GRAVIK_REFLECT(engine::Sequence, "Sequence") {
    type.Base<engine::Composite>();
}
GRAVIK_REFLECT(engine::Selector, "Selector") {
    type.Base<engine::Composite>();
}
GRAVIK_REFLECT(engine::Parallel, "Parallel") {
    type.Base<engine::Composite>();
}
GRAVIK_REFLECT(engine::RandomSequence, "RandomSequence") {
    type.Base<engine::Sequence>();
}
GRAVIK_REFLECT(engine::RandomSelector, "RandomSelector") {
    type.Base<engine::Selector>();
}
GRAVIK_REFLECT(engine::Inverter, "Inverter") {
    type.Base<engine::Decorator>();
}
GRAVIK_REFLECT(engine::Repeater, "Repeater") {
    // These strings are the keys tree assets use, so renaming one leaves the values in existing
    // assets unread.
    type.Base<engine::Decorator>()
        .Field("count", &engine::Repeater::count)
        .Field("repeatForever", &engine::Repeater::repeatForever)
        .Field("endOnFailure", &engine::Repeater::endOnFailure);
}
GRAVIK_REFLECT(engine::UntilSuccess, "UntilSuccess") {
    type.Base<engine::Decorator>();
}
GRAVIK_REFLECT(engine::UntilFailure, "UntilFailure") {
    type.Base<engine::Decorator>();
}
GRAVIK_REFLECT(engine::ReturnSuccess, "ReturnSuccess") {
    type.Base<engine::Decorator>();
}
GRAVIK_REFLECT(engine::Wait, "Wait") {
    type.Base<engine::Action>().Field("duration", &engine::Wait::duration);
}
