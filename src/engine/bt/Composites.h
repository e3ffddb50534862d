#pragma once
#include <vector>

#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"

namespace engine {

// Runs its children in order until one fails (Failure) or all succeed (Success).
class Sequence : public Composite {
protected:
    void Begin() override { current_ = 0; }
    TaskStatus Execute() override;
    // The order children run in (shuffled by the random form).
    virtual size_t ChildAt(size_t step) const { return step; }
    // Conditional aborts re-test earlier children by their place, so only children in order.
    virtual bool InOrder() const { return true; }
    size_t current_ = 0;
};

// Runs its children in order until one succeeds (Success) or all fail (Failure).
class Selector : public Composite {
protected:
    void Begin() override { current_ = 0; }
    TaskStatus Execute() override;
    virtual size_t ChildAt(size_t step) const { return step; }
    virtual bool InOrder() const { return true; }
    size_t current_ = 0;
};

// Runs every child each tick: Failure as soon as one fails (the others are ended), Success once
// all have succeeded.
class Parallel : public Composite {
protected:
    void Begin() override;
    TaskStatus Execute() override;
    std::vector<TaskStatus> done_;
};

// A sequence, or a selector, over its children in a new random order each time it begins.
class RandomSequence : public Sequence {
protected:
    void Begin() override;
    size_t ChildAt(size_t step) const override { return order_[step]; }
    bool InOrder() const override { return false; }
    std::vector<size_t> order_;
};

class RandomSelector : public Selector {
protected:
    void Begin() override;
    size_t ChildAt(size_t step) const override { return order_[step]; }
    bool InOrder() const override { return false; }
    std::vector<size_t> order_;
};

// Success for Failure and the other way round.
class Inverter : public Decorator {
protected:
    TaskStatus Execute() override;
};

// Runs its child `count` times (or for ever), one run a tick at most; with endOnFailure a failed
// run ends it with Failure.
class Repeater : public Decorator {
public:
    Shared<int> count = 1;
    Shared<bool> repeatForever = false;
    Shared<bool> endOnFailure = false;

protected:
    void Begin() override { runs_ = 0; }
    TaskStatus Execute() override;
    int runs_ = 0;
};

// Runs its child again (next tick) until it succeeds, or until it fails.
class UntilSuccess : public Decorator {
protected:
    TaskStatus Execute() override;
};

class UntilFailure : public Decorator {
protected:
    TaskStatus Execute() override;
};

// Success whatever its child returns, once the child is done.
class ReturnSuccess : public Decorator {
protected:
    TaskStatus Execute() override;
};

// Running for `duration` seconds of game time, then Success.
class Wait : public Action {
public:
    Shared<float> duration = 1.0f;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    double endsAt_ = 0.0;
};

}  // namespace engine
