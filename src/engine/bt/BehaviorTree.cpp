#include "engine/bt/BehaviorTree.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/VectorInt.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

struct TreeError {
    std::string path;
    std::string message;
};

// None only when the engine's own registration of Task is missing: no tree can be read then.
const TypeInfo* TaskType() {
    const TypeInfo* t = TypeRegistry::Find<Task>();
    GRAVIK_ASSERT(t, "BT: the Task type is not registered");
    return t;
}

const char* AbortNames[] = {"None", "Self", "LowerPriority", "Both"};

}  // namespace

std::vector<std::unique_ptr<VariableSlot>>*& detail::LoadingVariables() {
    thread_local std::vector<std::unique_ptr<VariableSlot>>* current = nullptr;
    return current;
}

BehaviorTree::~BehaviorTree() = default;

std::unique_ptr<Task> BehaviorTree::ReadTask(const nlohmann::json& json, const std::string& path,
                                             Task* parent) {
    if (!json.is_object()) throw TreeError{path, "a task is an object with a \"type\""};
    const auto type = json.find("type");
    if (type == json.end() || !type->is_string())
        throw TreeError{path, "a task needs a \"type\" naming a task type"};
    const std::string typeName = type->get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info) throw TreeError{path, Format("unknown task type \"{0}\"", typeName)};
    const TypeInfo* taskType = TaskType();
    if (!taskType) throw TreeError{path, "task types are not registered"};
    if (!info->IsA(*taskType) || !info->CanCreate())
        throw TreeError{path, Format("\"{0}\" is not a task type", typeName)};
    void* raw = info->CreateRaw();
    std::unique_ptr<Task> task(static_cast<Task*>(info->Upcast(raw, *taskType)));
    task->tree_ = this;
    task->parent_ = parent;
    auto* parentTask = dynamic_cast<ParentTask*>(task.get());
    for (const auto& [key, value] : json.items()) {
        const std::string at = path + "." + key;
        if (key == "type") continue;
        if (key == "children") {
            if (!parentTask) throw TreeError{at, Format("a {0} takes no children", typeName)};
            if (!value.is_array()) throw TreeError{at, "children are a list of tasks"};
            for (size_t i = 0; i < value.size(); ++i)
                parentTask->children.push_back(ReadTask(value[i], Format("{0}[{1}]", at, i), task.get()));
            continue;
        }
        if (key == "abort") {
            auto* composite = dynamic_cast<Composite*>(task.get());
            if (!composite) throw TreeError{at, Format("a {0} has no conditional aborts", typeName)};
            bool known = false;
            for (int a = 0; a < 4; ++a) {
                if (value.is_string() && value.get<std::string>() == AbortNames[a]) {
                    composite->abortType = static_cast<AbortType>(a);
                    known = true;
                }
            }
            if (!known) throw TreeError{at, "an abort is \"None\", \"Self\", \"LowerPriority\" or \"Both\""};
            continue;
        }
        const FieldInfo* field = info->FindField(key);
        if (!field || !field->decode)
            throw TreeError{at, Format("a {0} has no field \"{1}\"", typeName, key)};
        try {
            field->decode(info->Upcast(raw, *field->owner), value);
        } catch (const DecodeError& e) {
            throw TreeError{e.Path().empty() ? at : at + "." + e.Path(), e.Message()};
        }
    }
    if (parentTask) {
        const int n = static_cast<int>(parentTask->children.size());
        if (n < parentTask->MinChildren() || n > parentTask->MaxChildren()) {
            const int lo = parentTask->MinChildren(), hi = parentTask->MaxChildren();
            throw TreeError{path,
                            lo == hi ? Format("a {0} takes {1} child, it has {2}", typeName, lo, n)
                                     : Format("a {0} takes at least {1} child, it has {2}", typeName, lo, n)};
        }
    }
    return task;
}

bool BehaviorTree::LoadText(std::string_view text, std::string_view source) {
    DisableBehavior(false);
    root_.reset();
    variables_.clear();
    std::vector<std::unique_ptr<VariableSlot>> vars;
    std::unique_ptr<Task> root;
    try {
        const nlohmann::json json = engine::ParseJsonText(text);
        if (json.is_discarded() || !json.is_object()) throw TreeError{"", "not a JSON object"};
        for (const auto& [key, value] : json.items())
            if (key != "version" && key != "variables" && key != "root")
                throw TreeError{key, "unknown entry"};
        if (json.contains("version") && json["version"] != 1)
            throw TreeError{"version", "only version 1 is known"};
        if (json.contains("variables")) {
            const auto& list = json["variables"];
            if (!list.is_array()) throw TreeError{"variables", "a list of variables"};
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = Format("variables[{0}]", i);
                const auto& v = list[i];
                if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("type") ||
                    !v["type"].is_string())
                    throw TreeError{at, "a variable has a \"name\" and a \"type\""};
                const std::string name = v["name"].get<std::string>();
                for (const auto& s : vars)
                    if (s->name == name) throw TreeError{at, Format("a second variable \"{0}\"", name)};
                auto variable = SharedVariableTypes::Create(v["type"].get<std::string>());
                if (!variable)
                    throw TreeError{at + ".type",
                                    Format("unknown variable type \"{0}\"", v["type"].get<std::string>())};
                variable->name = name;
                if (v.contains("value")) {
                    try {
                        variable->DecodeValue(v["value"]);
                    } catch (const DecodeError& e) {
                        throw TreeError{at + ".value", e.what()};
                    }
                }
                vars.push_back(std::make_unique<VariableSlot>(VariableSlot{name, std::move(variable)}));
            }
        }
        if (!json.contains("root")) throw TreeError{"", "no \"root\" task"};
        auto*& loading = detail::LoadingVariables();
        auto* previous = loading;
        loading = &vars;
        try {
            root = ReadTask(json["root"], "root", nullptr);
        } catch (...) {
            loading = previous;
            throw;
        }
        loading = previous;
    } catch (const TreeError& e) {
        Log::Error(Format("BT: tree \"{0}\" is malformed and will not start: {1}{2}{3}", source, e.path,
                          e.path.empty() ? "" : ": ", e.message),
                   this);
        return false;
    }
    variables_ = std::move(vars);
    root_ = std::move(root);
    tasksAwoken_ = false;
    if (isActiveAndEnabled() && startWhenEnabled && awoken()) EnableBehavior();
    return true;
}

bool BehaviorTree::Load(const TextAsset& asset) {
    const auto& bytes = asset.bytes();
    const std::string_view source =
        asset.ResourcePath().empty() ? std::string_view(asset.name()) : asset.ResourcePath();
    return LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source);
}

void BehaviorTree::Awake() {
    if (treeAsset.empty() || root_) return;
    if (auto* asset = Resources::TryLoad<TextAsset>(treeAsset)) {
        Load(*asset);
    } else {
        Log::Error(Format("BT: tree asset \"{0}\" not found; the tree will not start", treeAsset), this);
    }
}

void BehaviorTree::Begin() {
    if (!tasksAwoken_) {
        tasksAwoken_ = true;
        Walk([](Task& t) { t.OnAwake(); });
    }
    running_ = true;
    paused_ = false;
}

void BehaviorTree::EnableBehavior() {
    if (!root_) return;
    if (paused_) {
        paused_ = false;
        return;
    }
    if (running_) return;
    // A tree started again after a stop begins from scratch.
    if (tasksAwoken_) Walk([](Task& t) { t.OnReset(); });
    Begin();
}

void BehaviorTree::DisableBehavior(bool pause) {
    if (!running_) return;
    if (pause) {
        paused_ = true;
        return;
    }
    if (root_) ParentTask::Abort(*root_);
    running_ = false;
    paused_ = false;
}

void BehaviorTree::OnEnable() {
    if (startWhenEnabled) EnableBehavior();
}

void BehaviorTree::OnDisable() {
    DisableBehavior(pauseWhenDisabled);
}

void BehaviorTree::OnDestroy() {
    if (root_ && running_) ParentTask::Abort(*root_);
    running_ = false;
}

void BehaviorTree::Update() {
    if (!running_ || paused_ || !root_) return;
    const TaskStatus s = ParentTask::Run(*root_);
    if (s == TaskStatus::Running) return;
    if (!restartWhenComplete) running_ = false;
    onBehaviorEnd.Invoke(*this, s);
}

SharedVariable* BehaviorTree::GetVariable(std::string_view name) const {
    for (const auto& slot : variables_)
        if (slot->name == name) return slot->variable.get();
    return nullptr;
}

bool BehaviorTree::SetVariableValue(std::string_view name, const std::any& value) {
    SharedVariable* v = GetVariable(name);
    if (!v) {
        Log::Warning(Format("BT: the tree declares no variable \"{0}\"", name), this);
        return false;
    }
    if (!v->SetValue(value)) {
        Log::Error(
            Format("BT: variable \"{0}\" is {1}; the value given is of another type", name, v->typeName()),
            this);
        return false;
    }
    return true;
}

bool BehaviorTree::SetVariable(std::string_view name, std::unique_ptr<SharedVariable> variable) {
    if (!GRAVIK_ASSERT(variable, "BT: SetVariable needs a variable")) return false;
    variable->name = std::string(name);
    for (auto& slot : variables_) {
        if (slot->name != name) continue;
        if (slot->variable->valueType() != variable->valueType()) {
            Log::Error(Format("BT: variable \"{0}\" is {1}, not {2}", name, slot->variable->typeName(),
                              variable->typeName()),
                       this);
            return false;
        }
        slot->variable = std::move(variable);
        return true;
    }
    variables_.push_back(
        std::make_unique<VariableSlot>(VariableSlot{std::string(name), std::move(variable)}));
    return true;
}

std::vector<std::string> BehaviorTree::VariableNames() const {
    std::vector<std::string> out;
    for (const auto& slot : variables_) out.push_back(slot->name);
    return out;
}

std::vector<Task*> BehaviorTree::GetActiveTasks() const {
    std::vector<Task*> out;
    Walk([&](Task& t) {
        if (t.IsRunning()) out.push_back(&t);
    });
    return out;
}

}  // namespace engine

GRAVIK_REFLECT(engine::BehaviorTree, "BehaviorTree") {
    type.Base<engine::Behaviour>()
        .Field("treeAsset", &engine::BehaviorTree::treeAsset)
        .Field("startWhenEnabled", &engine::BehaviorTree::startWhenEnabled)
        .Field("pauseWhenDisabled", &engine::BehaviorTree::pauseWhenDisabled)
        .Field("restartWhenComplete", &engine::BehaviorTree::restartWhenComplete);
}
