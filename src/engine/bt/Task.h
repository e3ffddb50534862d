#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Enum.h"

namespace engine {

class BehaviorTree;
class SceneObject;
class Transform;

GRAVIK_ENUM(TaskStatus, int, (Inactive, 0), (Failure, 1), (Success, 2), (Running, 3));

const char* TaskStatusName(TaskStatus status);

// One node of a behaviour tree. A task runs over frames: OnStart once when it begins, OnUpdate
// every tick until it returns Failure or Success, then OnEnd (also when a running task is
// interrupted). OnAwake runs once when its tree first starts, OnReset when the tree is
// restarted from scratch. Task types register with the type registry and are created by name.
class ParentTask;
class Composite;

class Task {
public:
    virtual ~Task() = default;

    // A label from the asset (for logs and tests).
    std::string name;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}
    virtual void OnReset() {}

    BehaviorTree& tree() const { return *tree_; }
    SceneObject& gameObject() const;
    Transform& transform() const;
    Task* parent() const { return parent_; }
    // What the last tick returned (Inactive before the first).
    TaskStatus status() const { return status_; }
    // Between OnStart and OnEnd.
    bool IsRunning() const { return started_; }

    // ---- What kind of task this is: every tick asks, so a virtual call answers, not a cast.
    virtual ParentTask* AsParent() { return nullptr; }
    virtual const Composite* AsComposite() const { return nullptr; }
    virtual bool IsConditional() const { return false; }

private:
    friend class BehaviorTree;
    friend class ParentTask;
    BehaviorTree* tree_ = nullptr;
    Task* parent_ = nullptr;
    TaskStatus status_ = TaskStatus::Inactive;
    bool started_ = false;
};

// A leaf that acts (moves, attacks, waits).
class Action : public Task {};

// A leaf that tests and returns at once; composites with conditional aborts re-evaluate them.
class Conditional : public Task {
public:
    bool IsConditional() const final { return true; }
};

// A task with children. Subclasses decide, in Execute, which children run.
class ParentTask : public Task {
public:
    std::vector<std::unique_ptr<Task>> children;
    // How many children the asset may give: at least min, at most max.
    virtual int MinChildren() const { return 1; }
    virtual int MaxChildren() const { return 1 << 20; }

    TaskStatus OnUpdate() final;
    ParentTask* AsParent() final { return this; }

    // Runs one tick of any task: OnStart when it begins, OnUpdate, OnEnd when it finishes.
    static TaskStatus Run(Task& task);
    // Ends a running task and everything running below it (OnEnd, deepest first).
    static void Abort(Task& task);

protected:
    // One tick of this task; run children with RunChild.
    virtual TaskStatus Execute() = 0;
    // Called when the task begins (before the first Execute).
    virtual void Begin() {}
    TaskStatus RunChild(size_t index);
    // Ends every running task below this one (OnEnd, deepest first).
    void AbortChildren();

    friend class BehaviorTree;
    bool executedBefore_ = false;
};

// Which running branches a composite's conditional children may interrupt when their answer
// changes: its own later children (Self), the branches after it under its parent
// (LowerPriority), or both.
GRAVIK_ENUM(AbortType, int, (None, 0), (Self, 1), (LowerPriority, 2), (Both, 3));

class Composite : public ParentTask {
public:
    AbortType abortType = AbortType::None;
    const Composite* AsComposite() const final { return this; }

protected:
    // Re-evaluates the conditional children before `current`; the index of the first whose
    // answer changed, or -1.
    int ChangedConditional(size_t current) const;
    // Under a parent running child `current`: the earliest sibling before it whose lower-priority
    // abort fires, or -1.
    int LowerPriorityAbort(size_t current) const;
    // Before a tick that resumes a running child: where an abort sends the composite back to (the
    // running child ended), or `current` when nothing fired.
    size_t CheckAborts(size_t current);
};

class Decorator : public ParentTask {
public:
    int MaxChildren() const override { return 1; }
};

}  // namespace engine
