/*
 * Takes behaviour tree tasks through their ticks and decides when a composite gives up a running
 * child. Run moves a task through start, update and end, keeping its running flag and last status;
 * Abort ends it early along with whatever runs below it. CheckAborts compares the stored statuses
 * of conditionals with fresh answers and, if one differs, aborts the running child and returns the
 * child to go on from.
 */
#include "engine/bt/Task.h"

#include "engine/bt/BehaviorTree.h"
#include "engine/reflect/Reflect.h"

namespace engine {

const char* TaskStatusName(TaskStatus status) {
    switch (status) {
        case TaskStatus::Inactive:
            return "Inactive";
        case TaskStatus::Failure:
            return "Failure";
        case TaskStatus::Success:
            return "Success";
        case TaskStatus::Running:
            return "Running";
    }
    return "?";
}

SceneObject& Task::gameObject() const {
    return tree_->sceneObject();
}

Transform& Task::transform() const {
    return tree_->transform();
}

TaskStatus ParentTask::Run(Task& task) {
    if (!task.started_) {
        task.started_ = true;
        if (ParentTask* p = task.AsParent()) {
            // Cleared at each start, so that CheckAborts does nothing until one full tick has
            // given the children statuses to compare with.
            p->executedBefore_ = false;
            p->Begin();
        }
        task.OnStart();
    }
    TaskStatus s = task.OnUpdate();
    if (s == TaskStatus::Inactive) s = TaskStatus::Failure;
    task.status_ = s;
    if (ParentTask* p = task.AsParent()) p->executedBefore_ = true;
    // The flag is tested again because the update may have aborted this very task; OnEnd has then
    // run already and must not run twice.
    if (s != TaskStatus::Running && task.started_) {
        task.started_ = false;
        task.OnEnd();
    }
    return s;
}

void ParentTask::Abort(Task& task) {
    if (!task.started_) return;
    if (ParentTask* p = task.AsParent()) p->AbortChildren();
    task.started_ = false;
    task.OnEnd();
}

TaskStatus ParentTask::OnUpdate() {
    return Execute();
}

TaskStatus ParentTask::RunChild(size_t index) {
    return Run(*children[index]);
}

void ParentTask::AbortChildren() {
    for (auto& child : children) Abort(*child);
}

int Composite::ChangedConditional(size_t current) const {
    for (size_t j = 0; j < current && j < children.size(); ++j) {
        Task& c = *children[j];
        if (!c.IsConditional() || c.status() == TaskStatus::Inactive) continue;
        // The fresh answer is not stored, so it keeps differing from status() until Run ticks the
        // conditional again.
        if (c.OnUpdate() != c.status()) return static_cast<int>(j);
    }
    return -1;
}

int Composite::LowerPriorityAbort(size_t current) const {
    for (size_t k = 0; k < current && k < children.size(); ++k) {
        const Composite* sibling = children[k]->AsComposite();
        if (!sibling ||
            (sibling->abortType != AbortType::LowerPriority && sibling->abortType != AbortType::Both))
            continue;
        if (sibling->ChangedConditional(sibling->children.size()) >= 0) return static_cast<int>(k);
    }
    return -1;
}

size_t Composite::CheckAborts(size_t current) {
    if (!executedBefore_ || current == 0 || current >= children.size() || !children[current]->IsRunning())
        return current;
    int to = -1;
    if (abortType == AbortType::Self || abortType == AbortType::Both) to = ChangedConditional(current);
    const int lower = LowerPriorityAbort(current);
    // The earlier child wins: with 2 from the composite's own conditionals and 1 from a sibling,
    // the composite goes back to 1.
    if (lower >= 0 && (to < 0 || lower < to)) to = lower;
    if (to < 0) return current;
    Abort(*children[current]);
    return static_cast<size_t>(to);
}

}  // namespace engine

GRAVIK_REFLECT(engine::Task, "Task") {
    type.Field("name", &engine::Task::name);
}
GRAVIK_REFLECT(engine::Action, "Action") {
    type.Base<engine::Task>();
}
GRAVIK_REFLECT(engine::Conditional, "Conditional") {
    type.Base<engine::Task>();
}
GRAVIK_REFLECT(engine::ParentTask, "ParentTask") {
    type.Base<engine::Task>();
}
GRAVIK_REFLECT(engine::Composite, "Composite") {
    type.Base<engine::ParentTask>();
}
GRAVIK_REFLECT(engine::Decorator, "Decorator") {
    type.Base<engine::ParentTask>();
}
