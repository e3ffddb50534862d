#pragma once
#include <nlohmann/json_fwd.hpp>

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

namespace engine {

class FieldReport;
class TextAsset;

// Runs a behaviour tree read from a tree asset (docs/behaviour-tree-format.md), one tick per
// frame in Update. A tree whose asset is malformed (unknown task type or variable, a value of the
// wrong type, wrong child count) is reported with the asset and the path inside it, and never
// starts; a key that names no field is a warning.
class BehaviorTree : public Behaviour {
public:
    ~BehaviorTree() override;

    // The resource path of the tree asset, loaded at Awake when set.
    std::string treeAsset;
    bool startWhenEnabled = true;
    bool pauseWhenDisabled = true;
    bool restartWhenComplete = false;

    // Reads a tree; false (with one log line) when it is malformed, leaving no tree.
    bool Load(const TextAsset& asset);
    bool LoadText(std::string_view json, std::string_view source);
    bool HasTree() const { return root_ != nullptr; }
    Task* root() const { return root_.get(); }

    // Starts the tree, or resumes it when paused.
    void EnableBehavior();
    // Stops the tree (running tasks end) or, with pause, holds it where it is.
    void DisableBehavior(bool pause = false);
    bool IsRunning() const { return running_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // What the root returned last (Inactive before the first tick).
    TaskStatus status() const { return root_ ? root_->status() : TaskStatus::Inactive; }
    // Raised when the root finishes, with its status.
    Event<BehaviorTree&, TaskStatus> onBehaviorEnd;

    // Variables by name: none when not declared.
    SharedVariable* GetVariable(std::string_view name) const;
    template <typename T>
    SharedVariableOf<T>* GetVariable(std::string_view name) const {
        return dynamic_cast<SharedVariableOf<T>*>(GetVariable(name));
    }
    // False (with a log line) when not declared or of another type.
    bool SetVariableValue(std::string_view name, const std::any& value);
    // Replaces the variable object of a declared name (tasks bound to it see the new one), or
    // declares it; false when a declared variable of another type is there.
    bool SetVariable(std::string_view name, std::unique_ptr<SharedVariable> variable);
    std::vector<std::string> VariableNames() const;

    // Tasks between OnStart and OnEnd, in tree order.
    std::vector<Task*> GetActiveTasks() const;
    template <typename T>
    T* FindTask() const {
        T* found = nullptr;
        Walk([&](Task& t) {
            if (!found) found = dynamic_cast<T*>(&t);
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindTasks() const {
        std::vector<T*> out;
        Walk([&](Task& t) {
            if (T* x = dynamic_cast<T*>(&t)) out.push_back(x);
        });
        return out;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    template <typename F>
    void Walk(F&& visit) const {
        if (root_) WalkFrom(*root_, visit);
    }
    template <typename F>
    static void WalkFrom(Task& t, F& visit) {
        visit(t);
        if (auto* p = dynamic_cast<ParentTask*>(&t))
            for (auto& c : p->children) WalkFrom(*c, visit);
    }
    // A task and those below it, or none after an error at its place in the asset.
    std::unique_ptr<Task> ReadTask(const nlohmann::json& json, const std::string& path, Task* parent,
                                   FieldReport& report);
    void Begin();

    std::vector<std::unique_ptr<VariableSlot>> variables_;
    std::unique_ptr<Task> root_;
    bool running_ = false;
    bool paused_ = false;
    bool tasksAwoken_ = false;
};

}  // namespace engine
